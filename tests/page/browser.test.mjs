// The phone page in Debian's Chromium, driven by playwright-core, with a
// phone's viewport and touch.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { mkdirSync } from "node:fs";
import path from "node:path";

import { start_page_server } from "./page_server.mjs";
import { open_phone, night_colour_faults } from "./phone.mjs";

const output = process.env.ORB_TEST_OUTPUT ?? path.resolve("page_test_output");
mkdirSync(output, { recursive: true });

let server;
let phone;

before(async () => {
  server = await start_page_server();
  phone = await open_phone();
});

after(async () => {
  await phone?.close();
  await server?.close();
});

test("the page loads clean, names its controls, and wears red on black at night", async () => {
  const page = await phone.open(server.url, { night: true });
  await page.getByRole("status", { name: "RA" }).filter({ hasText: "h" }).waitFor();

  for (const name of ["North", "South", "East", "West", "Stop", "Goto", "Sync", "Night"]) {
    assert.equal(await page.getByRole(name === "Night" ? "switch" : "button", { name, exact: true }).count(), 1, name);
  }
  for (const name of ["RA", "Dec"]) assert.equal(await page.getByRole("textbox", { name, exact: true }).count(), 1);
  assert.equal(await page.getByRole("group", { name: "Rate", exact: true }).count(), 1);
  for (const name of ["RA", "Dec", "Alt", "Az"]) {
    assert.equal(await page.getByRole("status", { name, exact: true }).count(), 1, name);
  }

  assert.deepEqual(await night_colour_faults(page), []);
  await page.screenshot({ path: path.join(output, "page-night.png"), fullPage: true });

  await page.getByRole("switch", { name: "Night" }).tap();
  assert.equal(await page.getByRole("switch", { name: "Night" }).getAttribute("aria-checked"), "false");
  await page.screenshot({ path: path.join(output, "page-day.png"), fullPage: true });

  assert.deepEqual(phone.console_errors, []);
  assert.deepEqual(phone.foreign_requests, []);
});
