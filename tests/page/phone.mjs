// A phone for the page's tests: Debian's Chromium (never a browser that
// playwright would download) with a phone's screen and touch, which records
// every console error and every request that leaves the page's own server.
import assert from "node:assert/strict";
import { chromium } from "playwright-core";

const chromium_path = process.env.ORB_CHROMIUM ?? "/usr/bin/chromium";
// The machine is shared and slow at times: generous waits.
const wait_ms = 30000;

export async function open_phone() {
  const browser = await chromium.launch({
    executablePath: chromium_path,
    args: ["--no-sandbox", "--disable-gpu", "--disable-dev-shm-usage"],
    timeout: 60000,
  });
  const context = await browser.newContext({
    viewport: { width: 390, height: 844 },
    deviceScaleFactor: 2,
    isMobile: true,
    hasTouch: true,
  });
  context.setDefaultTimeout(wait_ms);
  const phone = {
    console_errors: [],
    foreign_requests: [],
    context,
    // Opens the page at `url`, the clock fixed at `at` when given.
    async open(url, { at } = {}) {
      const page = await context.newPage();
      const own = new URL(url).host;
      page.on("console", (message) => {
        if (message.type() === "error") phone.console_errors.push(message.text());
      });
      page.on("pageerror", (error) => phone.console_errors.push(String(error)));
      page.on("request", (request) => {
        const address = new URL(request.url());
        if (address.protocol !== "data:" && address.host !== own) phone.foreign_requests.push(request.url());
      });
      if (at) await page.clock.setFixedTime(at);
      await page.goto(url);
      return page;
    },
    close: () => browser.close(),
  };
  return phone;
}

// A finger on the screen: put down on the middle of `locator`, lifted later.
// Real touch events, so the page sees the pointer events a phone makes.
export async function touch_down(page, locator) {
  const box = await locator.boundingBox();
  const cdp = await page.context().newCDPSession(page);
  const at = { x: box.x + box.width / 2, y: box.y + box.height / 2 };
  await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [at] });
  return {
    lift: () => cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] }),
    cancel: () => cdp.send("Input.dispatchTouchEvent", { type: "touchCancel", touchPoints: [] }),
  };
}

// Every colour on the page that is not pure red on black (green and blue at
// 0), as "element: property colour".
export function night_colour_faults(page) {
  return page.evaluate(() => {
    const faults = [];
    const properties = ["color", "background-color", "border-top-color", "border-bottom-color",
      "border-left-color", "border-right-color", "outline-color", "caret-color"];
    for (const element of [document.documentElement, ...document.querySelectorAll("body *")]) {
      if (element.getClientRects().length === 0) continue; // not shown
      const style = getComputedStyle(element);
      for (const property of properties) {
        const value = style.getPropertyValue(property);
        const parts = value.match(/[\d.]+/g)?.map(Number) ?? [];
        const [, green, blue, alpha = 1] = parts;
        if (alpha > 0 && (green > 0 || blue > 0)) {
          faults.push(`${element.tagName.toLowerCase()}#${element.id}.${element.className}: ${property} ${value}`);
        }
      }
    }
    return faults;
  });
}

// Every control smaller than a fingertip (48 × 48 CSS pixels), as
// "element: width × height".
export function small_targets(page) {
  return page.evaluate(() =>
    [...document.querySelectorAll("button, input:not([type=radio]), select, .choice label")]
      .filter((element) => element.getClientRects().length > 0)
      .map((element) => [element, element.getBoundingClientRect()])
      .filter(([, box]) => box.width < 48 || box.height < 48)
      .map(([element, box]) => `${element.tagName.toLowerCase()} ${element.textContent.trim()}: ${box.width} × ${box.height}`),
  );
}

// Waits until `check` answers something true, and answers it; fails the
// test, naming `what`, when that takes longer than `within_ms`.
export async function until(what, check, within_ms = 30000) {
  const end = Date.now() + within_ms;
  for (;;) {
    const result = await check();
    if (result) return result;
    if (Date.now() > end) assert.fail("waited in vain for " + what);
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}
