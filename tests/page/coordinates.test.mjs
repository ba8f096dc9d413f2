// The phone page's reading and writing of coordinates, and its clock of
// dusk and dawn.
import { test } from "node:test";
import assert from "node:assert/strict";

import {
  parse_hours, parse_degrees, format_hours, format_degrees, safe_from_truncation,
} from "../../alpaca/page/coordinates.mjs";
import { is_dark } from "../../alpaca/page/night.mjs";

const close = (actual, expected) => assert.ok(Math.abs(actual - expected) < 1e-9, `${actual} is not ${expected}`);

test("right ascension as observers type it", () => {
  const good = [
    ["12:30:00", 12.5], ["12:30", 12.5], ["12h30m", 12.5], ["12h 30m 36s", 12.51], ["12.5", 12.5],
    ["  0  ", 0], ["23:59:59.9", 23 + 59 / 60 + 59.9 / 3600], ["5 30 18", 5 + 30 / 60 + 18 / 3600],
    ["12:30.5", 12 + 30.5 / 60], ["7h", 7], ["12h30", 12.5], ["06H15M", 6.25],
  ];
  for (const [text, hours] of good) {
    const read = parse_hours(text);
    assert.equal(read.error, undefined, `${text}: ${read.error}`);
    close(read.value, hours);
  }
});

test("right ascension refused with a reason", () => {
  const bad = [
    "", "   ", "abc", "24", "24:00", "25:00:00", "-1", "+1", "12:60", "12:30:60", "12::30", "12:",
    "12.5:30", "12h30:00", "12:30m", "1e3", "12.", ".5", "12d30m", "1:2:3:4", "12,5", "12 h x",
  ];
  for (const text of bad) {
    const read = parse_hours(text);
    assert.equal(read.value, undefined, `"${text}" was read as ${read.value}`);
    assert.match(read.error, /^RA/);
  }
});

test("declination as observers type it", () => {
  const good = [
    ["+41:16", 41 + 16 / 60], ["-5.5", -5.5], ["41°16'", 41 + 16 / 60], ["41d16m30s", 41 + 16.5 / 60],
    ["-0:30", -0.5], ["−05:30:15", -(5 + 30 / 60 + 15 / 3600)], ["90", 90], ["-90:00:00", -90],
    ["+ 12 30", 12.5], ["41° 16′ 30″", 41 + 16.5 / 60], ["0", 0],
  ];
  for (const [text, degrees] of good) {
    const read = parse_degrees(text);
    assert.equal(read.error, undefined, `${text}: ${read.error}`);
    close(read.value, degrees);
  }
});

test("declination refused with a reason", () => {
  const bad = ["", "north", "91", "90:00:01", "-90.5", "45:60", "--5", "+-5", "45h", "4 5 6 7", "45:30:", "5-"];
  for (const text of bad) {
    const read = parse_degrees(text);
    assert.equal(read.value, undefined, `"${text}" was read as ${read.value}`);
    assert.match(read.error, /^Dec/);
  }
});

test("positions written to the second, and read back", () => {
  assert.equal(format_hours(12.5), "12h 30m 00s");
  assert.equal(format_hours(23.99999), "00h 00m 00s"); // rounds into the next day
  assert.equal(format_degrees(41 + 16 / 60), "+41° 16′ 00″");
  assert.equal(format_degrees(-0.25), "−00° 15′ 00″");
  assert.equal(format_degrees(-0.00001), "+00° 00′ 00″");
  assert.equal(format_degrees(359.5, false), "359° 30′ 00″");
  for (const hours of [0, 5.123, 18.75]) close(parse_hours(format_hours(hours)).value * 3600, Math.round(hours * 3600));
  for (const degrees of [-89.5, -0.25, 41.2]) {
    close(parse_degrees(format_degrees(degrees)).value * 3600, Math.round(degrees * 3600));
  }
});

test("a value typed to the second keeps its second when the scope's codec cuts the fraction", () => {
  // As the codec splits: whole units, then minutes and seconds, each cut.
  const seconds_cut = (value) => {
    const minutes = (Math.abs(value) % 1) * 60;
    return [Math.trunc(Math.abs(value)), Math.trunc(minutes), Math.trunc((minutes % 1) * 60)];
  };
  // Without the nudge these come out a second short: 0:00:12, 0:01:00, 0:30:01, ...
  const typed = [["-0:00:13", 90, [0, 0, 13]], ["0:01:01", 24, [0, 1, 1]], ["0:30:02", 24, [0, 30, 2]],
    ["-0:31:04", 90, [0, 31, 4]], ["-5:23:28", 90, [5, 23, 28]], ["41:16:09", 90, [41, 16, 9]], ["0", 90, [0, 0, 0]]];
  for (const [text, limit, parts] of typed) {
    const value = (limit === 24 ? parse_hours : parse_degrees)(text).value;
    assert.deepEqual(seconds_cut(safe_from_truncation(value, limit)), parts, text);
  }
  assert.equal(safe_from_truncation(90, 90), 90);
  assert.equal(safe_from_truncation(-90, 90), -90);
  assert.ok(safe_from_truncation(23.99999999, 24 - 1e-9) < 24);
});

test("dark from sunset to sunrise at the site", () => {
  // London (0°, 51.5° N), Los Angeles (118.2° W, 34° N), Sydney (151.2° E, 33.9° S)
  const cases = [
    ["2026-06-21T12:00:00Z", 0, 51.5, false],
    ["2026-06-21T23:00:00Z", 0, 51.5, true],
    ["2026-06-21T20:00:00Z", 0, 51.5, false], // a long summer evening
    ["2026-12-21T16:30:00Z", 0, 51.5, true], // winter: dark before five
    ["2026-12-21T08:30:00Z", 0, 51.5, false],
    ["2026-03-20T20:00:00Z", -118.2, 34, false], // noon in California
    ["2026-03-20T08:00:00Z", -118.2, 34, true], // its midnight
    ["2026-12-21T08:50:00Z", 151.2, -33.9, false], // 19:50 in a Sydney summer: the Sun sets at 20:05
    ["2026-12-21T09:30:00Z", 151.2, -33.9, true],
  ];
  for (const [when, longitude, latitude, dark] of cases) {
    assert.equal(is_dark(new Date(when), longitude, latitude), dark, `${when} at ${longitude}, ${latitude}`);
  }
});
