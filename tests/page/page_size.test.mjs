// What the phone page is made of: its own files only, under 60 KB in all,
// nothing fetched from another host (the mount is often offline).
import { test } from "node:test";
import assert from "node:assert/strict";
import { readdirSync, readFileSync } from "node:fs";

const page_dir = new URL("../../alpaca/page/", import.meta.url);
const served = readdirSync(page_dir).filter((name) => /\.(html|css|mjs)$/.test(name));
const text_of = (name) => readFileSync(new URL(name, page_dir), "utf8");

test("the page weighs under 60 KB in all", () => {
  const bytes = served.reduce((sum, name) => sum + readFileSync(new URL(name, page_dir)).length, 0);
  assert.ok(bytes < 60 * 1024, `${bytes} bytes`);
});

test("the page names no other host and loads only its own files", () => {
  for (const name of served) assert.doesNotMatch(text_of(name), /\b(https?:)?\/\/[a-z0-9.-]+\.[a-z]{2,}/i, name);
  const imports = served.flatMap((name) => [...text_of(name).matchAll(/(?:from |src=|href=)"\.?\/?([^"]+)"/g)].map((m) => m[1]));
  for (const wanted of imports) {
    if (wanted.startsWith("data:")) continue;
    assert.ok(served.includes(wanted), `${wanted} is not a file of the page`);
  }
});
