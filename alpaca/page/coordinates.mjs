// Coordinates as an observer types and reads them: right ascension in hours
// and declination in degrees, as one number (12.5, -5.5) or as up to three
// parts, hours or degrees, minutes, seconds, split by ":" or spaces
// (12:30:00, +41 16) or marked by units (12h30m, 41°16'30", 41d16m).

const unit_marks = {
  hours: [/^[hH]$/, /^[mM]$/, /^[sS]$/],
  degrees: [/^[dD°]$/, /^[mM'′]$/, /^[sS"″]$/],
};

// One number followed by what comes after it: a unit mark, ":", or nothing.
const part_pattern = /^(\d+(?:\.\d+)?)\s*([^\d\s.]?)\s*/;

// Reads "12:30:15" or "12h30m" into [12, 30, 15] / [12, 30]; an error text
// when the parts do not follow the rules.
function read_parts(text, kind) {
  const parts = [];
  let rest = text;
  let unit_style = null; // true once a unit mark was used, false once ":" or a space
  while (rest.length > 0) {
    if (parts.length === 3) return { error: "at most three parts: " + kind + ", minutes, seconds" };
    const found = part_pattern.exec(rest);
    if (!found) return { error: "not a number where one was expected" };
    const [whole, number, mark] = found;
    const index = parts.length;
    parts.push(number);
    rest = rest.slice(whole.length);
    if (mark === "") {
      if (rest.length > 0) {
        if (unit_style === true) return { error: "a unit mark is missing" };
        unit_style = false; // separated by spaces
      }
    } else if (mark === ":") {
      if (unit_style === true) return { error: "':' mixed with unit marks" };
      if (rest.length === 0) return { error: "nothing after ':'" };
      unit_style = false;
    } else if (unit_marks[kind][index].test(mark)) {
      if (unit_style === false) return { error: "unit marks mixed with ':'" };
      unit_style = true;
    } else {
      return { error: "'" + mark + "' is not a mark of " + kind };
    }
  }
  for (let i = 0; i < parts.length - 1; i++) {
    if (parts[i].includes(".")) return { error: "only the last part may have a fraction" };
  }
  const numbers = parts.map(Number);
  for (let i = 1; i < numbers.length; i++) {
    if (numbers[i] >= 60) return { error: (i === 1 ? "minutes" : "seconds") + " must be below 60" };
  }
  return { numbers };
}

function to_value(numbers) {
  return numbers.reduce((sum, number, i) => sum + number / 60 ** i, 0);
}

// Right ascension in hours, 0 up to (not including) 24: { value } or { error }.
export function parse_hours(text) {
  const trimmed = String(text).trim();
  if (trimmed === "") return { error: "RA is empty" };
  const read = read_parts(trimmed, "hours");
  if (read.error) return { error: "RA: " + read.error };
  const value = to_value(read.numbers);
  if (value >= 24) return { error: "RA must be below 24 hours" };
  return { value };
}

// Declination in degrees, -90 to +90: { value } or { error }.
export function parse_degrees(text) {
  let trimmed = String(text).trim();
  if (trimmed === "") return { error: "Dec is empty" };
  let sign = 1;
  if (/^[+\-−]/.test(trimmed)) {
    if (trimmed[0] !== "+") sign = -1;
    trimmed = trimmed.slice(1).trimStart();
  }
  const read = read_parts(trimmed, "degrees");
  if (read.error) return { error: "Dec: " + read.error };
  const value = to_value(read.numbers);
  if (value > 90) return { error: "Dec must lie between -90° and +90°" };
  return { value: sign * value };
}

// Whole seconds of an angle or a time, split into three parts.
function split(value) {
  const seconds = Math.round(Math.abs(value) * 3600);
  return [Math.floor(seconds / 3600), Math.floor(seconds / 60) % 60, seconds % 60];
}

const two = (n) => String(n).padStart(2, "0");

// 12.5 -> "12h 30m 00s"
export function format_hours(hours) {
  const [h, m, s] = split(((hours % 24) + 24) % 24);
  return two(h % 24) + "h " + two(m) + "m " + two(s) + "s";
}

// 41.2667 -> "+41° 16′ 00″"; unsigned for an azimuth.
export function format_degrees(degrees, signed = true) {
  const [d, m, s] = split(degrees);
  const sign = signed ? (degrees < 0 && d + m + s > 0 ? "−" : "+") : "";
  return sign + two(d) + "° " + two(m) + "′ " + two(s) + "″";
}

// The scope's commands carry whole seconds, cut rather than rounded, and a
// value typed to the second (0:01:01) can come out of floating point a hair
// below it (0:01:00.9999). So a value goes out a hair further from zero (0.4
// milliseconds of arc or time at most), never past `limit`.
export function safe_from_truncation(value, limit) {
  const nudged = value + Math.sign(value) * 1e-7;
  return Math.max(-limit, Math.min(limit, nudged));
}
