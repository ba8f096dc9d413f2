// The phone page served by the real orb_server on the fake LX200 behind the
// real termios link, in Debian's Chromium with a phone's screen and touch:
// what the observer sees, and what reaches the mount.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { mkdirSync } from "node:fs";
import path from "node:path";

import { start_mount } from "./mount.mjs";
import { open_phone, touch_down, night_colour_faults, small_targets, until } from "./phone.mjs";
import { format_hours, format_degrees } from "../../alpaca/page/coordinates.mjs";
import { is_dark } from "../../alpaca/page/night.mjs";

const output = process.env.ORB_TEST_OUTPUT ?? path.resolve("page_test_output");
mkdirSync(output, { recursive: true });
// The time the server stops a motion of the page's that is not renewed.
const dead_man_ms = 1000;

let mount;
let phone;

before(async () => {
  mount = await start_mount();
  phone = await open_phone();
});

after(async () => {
  await phone?.close();
  await mount?.stop();
});


// The commands the scope has received since `from` of them.
async function commands_since(from) {
  return (await mount.commands()).slice(from);
}

// A night at the site the server has (the location panel's).
async function night_at_site() {
  const read = async (member) => (await (await fetch(mount.url + "api/v1/telescope/0/" + member)).json()).Value;
  const longitude = await read("sitelongitude");
  const latitude = await read("sitelatitude");
  const day = Date.UTC(2026, 11, 13);
  for (let hour = 0; hour < 24; hour++) {
    const at = new Date(day + hour * 3600000);
    if (is_dark(at, longitude, latitude)) return at;
  }
  throw new Error("no night at " + longitude + ", " + latitude);
}

// The page, its link to the scope up (through its own Connect button when
// the link is closed).
async function open_page(options) {
  const page = await phone.open(mount.url, options);
  const link = page.locator("#link");
  await until("the server's answer", async () => !(await link.textContent()).startsWith("Connecting"));
  if (await page.getByRole("button", { name: "Connect" }).isVisible()) {
    await page.getByRole("button", { name: "Connect" }).tap();
  }
  await until("the link", async () => (await link.textContent()).endsWith("link up"));
  await until("the pad", () => page.getByRole("button", { name: "North" }).isEnabled());
  return page;
}

test("the page from the server: clean, its controls named, the scope's position, red at night", async () => {
  const page = await open_page({ at: await night_at_site() });
  const position = { RA: format_hours(12 + 8 / 60 + 54 / 3600), Dec: format_degrees(42 + 8 / 60 + 59 / 3600) };
  for (const [name, text] of Object.entries(position)) {
    await until(name + " " + text, async () => (await page.getByRole("status", { name, exact: true }).textContent()) === text);
  }
  assert.match(await page.getByRole("status", { name: "Alt", exact: true }).textContent(), /^\+15° 4[56]′/);
  assert.match(await page.getByRole("status", { name: "Az", exact: true }).textContent(), /^329° 2[78]′/);

  for (const name of ["North", "South", "East", "West", "Stop", "Goto", "Sync"]) {
    assert.equal(await page.getByRole("button", { name, exact: true }).count(), 1, name);
  }
  for (const name of ["RA", "Dec"]) assert.equal(await page.getByRole("textbox", { name, exact: true }).count(), 1, name);
  assert.equal(await page.getByRole("group", { name: "Rate", exact: true }).count(), 1);
  const night = page.getByRole("switch", { name: "Night", exact: true });
  assert.equal(await night.getAttribute("aria-checked"), "true", "night by default after dark");
  await until("the status log", async () => (await page.getByRole("region", { name: "Status log" }).textContent()).includes("Alpaca"));

  assert.deepEqual(await small_targets(page), []);
  assert.deepEqual(await night_colour_faults(page), []);
  await page.screenshot({ path: path.join(output, "page-night.png"), fullPage: true });
  await night.tap();
  assert.equal(await night.getAttribute("aria-checked"), "false");
  await page.screenshot({ path: path.join(output, "page-day.png"), fullPage: true });
  await night.tap();

  assert.deepEqual(phone.console_errors, []);
  assert.deepEqual(phone.foreign_requests, []);
  await page.close();
});

test("pressing North moves the mount north; lifting the finger stops it", async () => {
  const page = await open_page();
  const from = (await mount.commands()).length;
  const finger = await touch_down(page, page.getByRole("button", { name: "North" }));
  await until("the move north", async () => (await commands_since(from)).includes("Mn"));
  await finger.lift();
  await until("the stop north", async () => (await commands_since(from)).includes("Qn"));
  await new Promise((resolve) => setTimeout(resolve, 800)); // the second stop, and nothing after it
  const sent = await commands_since(from);
  assert.equal(sent[sent.indexOf("Mn") - 1], "RC", "at the centre rate, chosen first: " + sent);
  assert.ok(sent.lastIndexOf("Mn") < sent.indexOf("Qn"), "no move after the stop: " + sent);
  await page.close();
});

test("a press whose release never comes stops within the dead-man time", async () => {
  for (const how of ["the phone loses the network", "the page is closed"]) {
    const page = await open_page();
    const from = (await mount.commands()).length;
    await touch_down(page, page.getByRole("button", { name: "North" }));
    await until("the move north", async () => (await commands_since(from)).includes("Mn"));
    const lost = Date.now();
    if (how === "the page is closed") await page.close();
    else await phone.context.setOffline(true);
    await until(how + ": the stop", async () => {
      const sent = await commands_since(from);
      return sent.lastIndexOf("Qn") > sent.lastIndexOf("Mn");
    });
    const took = Date.now() - lost;
    // The last renewal came at most 300 ms before; generous for a loaded machine.
    assert.ok(took < dead_man_ms + 1500, `${how}: stopped after ${took} ms`);
    if (how !== "the page is closed") {
      await phone.context.setOffline(false);
      await page.close();
    }
  }
  assert.match(await mount.log(), /not renewed in time: stopped/);
});

test("goto sends the typed target; a refused goto shows the scope's reason", async () => {
  const page = await open_page();
  let from = (await mount.commands()).length;
  await page.getByRole("textbox", { name: "RA" }).fill("5h35m17s");
  await page.getByRole("textbox", { name: "Dec" }).fill("-5:23:28");
  await page.getByRole("button", { name: "Goto" }).tap();
  await until("the goto", async () => (await commands_since(from)).includes("MS"));
  const sent = await commands_since(from);
  assert.ok(sent.includes("Sr05:35:17"), sent.join(" "));
  assert.ok(sent.includes("Sd-05°23:28"), sent.join(" "));
  await page.getByText("Slewing to the target").waitFor();

  await mount.refuse_slews("Object Below Horizon");
  from = (await mount.commands()).length;
  await page.getByRole("textbox", { name: "RA" }).fill("0:10");
  await page.getByRole("button", { name: "Goto" }).tap();
  const message = page.getByRole("status").filter({ hasText: "Goto refused" });
  await until("the reason", async () => (await message.count()) === 1 && (await message.textContent()).includes("Object Below Horizon"));
  await mount.refuse_slews("");
  await page.close();
});

test("STOP aborts a slew", async () => {
  const page = await open_page();
  await mount.slew_time(20000);
  await page.getByRole("textbox", { name: "RA" }).fill("18:36:56");
  await page.getByRole("textbox", { name: "Dec" }).fill("+38:47:01");
  await page.getByRole("button", { name: "Goto" }).tap();
  await until("the slew", () => mount.slewing());
  await page.getByText("Slewing", { exact: true }).waitFor();
  const from = (await mount.commands()).length;
  await page.getByRole("button", { name: "Stop" }).tap();
  await until("the abort", async () => (await commands_since(from)).includes("Q"));
  await until("the mount still", async () => !(await mount.slewing()));
  await page.getByText("Slewing", { exact: true }).waitFor({ state: "hidden" });
  await mount.slew_time(0);
  await page.close();
});
