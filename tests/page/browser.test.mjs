// The phone page in Debian's Chromium, driven by playwright-core, with a
// phone's viewport and touch, against a small server that records what the
// page sends (mount.test.mjs runs it on the real server).
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { mkdirSync } from "node:fs";
import path from "node:path";

import { start_page_server } from "./page_server.mjs";
import { open_phone, touch_down, until } from "./phone.mjs";

const output = process.env.ORB_TEST_OUTPUT ?? path.resolve("page_test_output");
mkdirSync(output, { recursive: true });

// The canned site is London (0°, 51.5° N).
const london_noon = new Date("2026-12-13T12:00:00Z");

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


// The page up: the position shown and the pad on.
async function shown(page) {
  await page.getByRole("status", { name: "RA", exact: true }).filter({ hasText: "h" }).waitFor();
  await until("the pad", () => page.getByRole("button", { name: "North" }).isEnabled());
}

test("by day the page opens in day colours", async () => {
  const page = await phone.open(server.url, { at: london_noon });
  await shown(page);
  assert.equal(await page.getByRole("switch", { name: "Night" }).getAttribute("aria-checked"), "false");
  await page.close();
});

test("a held direction moves at the chosen rate, renewed, and its release stops it twice", async () => {
  const page = await phone.open(server.url);
  await shown(page);
  await page.getByText("Move", { exact: true }).tap();
  server.puts.length = 0;

  const finger = await touch_down(page, page.getByRole("button", { name: "North" }));
  await until("two renewals", () => server.puts.length >= 3);
  await finger.lift();
  const is_stop = (put) => put.endsWith(" Rate=0");
  await until("the second stop", () => server.puts.filter(is_stop).length === 2);

  const moves = server.puts.filter((put) => !is_stop(put));
  for (const move of moves) assert.equal(move, "moveaxis Axis=1 Rate=0.5 StopAfterMs=1000");
  const first_stop = server.puts.indexOf("moveaxis Axis=1 Rate=0");
  assert.ok(first_stop >= moves.length, "no move after the stop: " + server.puts.join(", "));

  // A touch the browser takes back (a call coming in, say) stops it too.
  server.puts.length = 0;
  const other = await touch_down(page, page.getByRole("button", { name: "East" }));
  await until("the move east", () => server.puts.length >= 1);
  await other.cancel();
  await until("the stop east", () => server.puts.includes("moveaxis Axis=0 Rate=0"));
  assert.equal(server.puts[0], "moveaxis Axis=0 Rate=0.5 StopAfterMs=1000");
  await page.close();
});

test("a typed target goes out as hours and degrees; a mistyped one never leaves the page", async () => {
  const page = await phone.open(server.url);
  await shown(page);
  server.puts.length = 0;
  await page.getByRole("textbox", { name: "RA" }).fill("5h35m");
  await page.getByRole("textbox", { name: "Dec" }).fill("-5:23");
  await page.getByRole("button", { name: "Goto" }).tap();
  await until("the goto", () => server.puts.length === 1);
  const [member, ra, dec] = server.puts[0].split(" ");
  assert.equal(member, "slewtocoordinatesasync");
  assert.ok(Math.abs(Number(ra.split("=")[1]) - (5 + 35 / 60)) < 1e-6, ra);
  assert.ok(Math.abs(Number(dec.split("=")[1]) + (5 + 23 / 60)) < 1e-6, dec);

  await page.getByRole("textbox", { name: "Dec" }).fill("95");
  await page.getByRole("button", { name: "Sync" }).tap();
  await page.getByText("Dec must lie between").waitFor();
  assert.equal(server.puts.length, 1);
  await page.close();
});

// Last: it takes the server away.
test("a lost server shows plainly and turns the pad off", async () => {
  const page = await phone.open(server.url);
  await shown(page);
  await server.close();
  await page.getByRole("alert").filter({ hasText: "No connection to the server" }).waitFor();
  for (const name of ["North", "South", "East", "West", "Goto"]) {
    assert.equal(await page.getByRole("button", { name }).isDisabled(), true, name);
  }
  await page.screenshot({ path: path.join(output, "page-no-server.png") });
  await page.close();
});
