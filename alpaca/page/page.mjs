// The phone page: the position twice a second, the direction pad, goto and
// sync, STOP, tracking, focus and the status log, all through the server's
// Alpaca API as any Alpaca client would use it.

import {
  telescope, focuser, server_status, in_order, call_error, lost_connection, not_connected, not_implemented,
} from "./alpaca.mjs";
import { parse_hours, parse_degrees, format_hours, format_degrees, safe_from_truncation } from "./coordinates.mjs";
import { hold_button, release_all } from "./hold.mjs";
import { start_theme, set_site } from "./theme.mjs";

const poll_every_ms = 500;
const log_every_ms = 2000;
const log_lines = 8;
// The server stops a motion started here that is not renewed within this.
const stop_after_ms = 1000;
// How long one press of a focus button runs the focuser unless renewed.
const focus_step_ms = 1000;

const $ = (id) => document.getElementById(id);
const pad = [...document.querySelectorAll(".pad button")];
// STOP needs only the link; the rest needs the pad's rates too.
const needs_setup = [...pad, $("goto-button"), $("sync"), $("focus-in"), $("focus-out"), $("tracking")];

let server_reached = false;
let link_open = false;
let model = "";
let axis_rates = null; // degrees per second: guide, centre, move, slew

function show_problem(text) {
  $("problem").textContent = text;
  $("problem").hidden = text === "";
}

function show_goto_message(text, is_error) {
  const message = $("goto-message");
  message.textContent = text;
  message.classList.toggle("error", is_error);
}

// What went wrong with a call, in the words the user sees.
function reason_of(failure) {
  if (failure instanceof lost_connection) return "No connection to the server";
  return failure.message;
}

function report(what, failure) {
  if (failure instanceof lost_connection) return connection_lost();
  show_problem(what + ": " + reason_of(failure));
}

function show_link() {
  const usable = server_reached && link_open && axis_rates !== null;
  for (const control of needs_setup) control.disabled = !usable;
  $("stop").disabled = !(server_reached && link_open);
  if (!usable) release_all();
  $("connect").hidden = !server_reached || link_open;
  // The last position read stays, dimmed, while no fresh one comes.
  document.querySelector(".position").classList.toggle("stale", !(server_reached && link_open));
  let text;
  if (!server_reached) text = "No connection to the server";
  else if (!link_open) text = "Scope link closed";
  else text = (model || "Telescope") + ": link up";
  $("link").textContent = text;
}

function connection_lost() {
  server_reached = false;
  show_poll_problem("No connection to the server: the controls are off until it answers again.");
  show_link();
}

function state_value(state, name) {
  const item = state.find((entry) => entry.Name === name);
  return item ? item.Value : undefined;
}

function show_position(state) {
  const ra = state_value(state, "RightAscension");
  const dec = state_value(state, "Declination");
  const alt = state_value(state, "Altitude");
  const az = state_value(state, "Azimuth");
  $("ra").textContent = ra === undefined ? "–" : format_hours(ra);
  $("dec").textContent = dec === undefined ? "–" : format_degrees(dec);
  $("alt").textContent = alt === undefined ? "–" : format_degrees(alt);
  $("az").textContent = az === undefined ? "–" : format_degrees(az, false);
  $("slewing").hidden = state_value(state, "Slewing") !== true;
}

// Whether the mount is guiding: from the device state when it says, else
// from ispulseguiding, unless that is not implemented.
let ask_pulse_guiding = true;
async function read_guiding(state) {
  let guiding = state_value(state, "IsPulseGuiding");
  if (guiding === undefined && ask_pulse_guiding) {
    guiding = await telescope.get("ispulseguiding").catch((failure) => {
      if (failure instanceof call_error && failure.number === not_implemented) ask_pulse_guiding = false;
      else throw failure;
    });
  }
  $("guiding").hidden = guiding !== true;
}

// A problem the position poll showed, cleared by its next success.
let poll_problem = "";
function show_poll_problem(text) {
  if (text === "" && $("problem").textContent !== poll_problem) return;
  poll_problem = text;
  show_problem(text);
}

async function read_once() {
  try {
    const state = await telescope.get("devicestate");
    server_reached = true;
    link_open = true;
    show_position(state);
    await read_guiding(state);
    show_poll_problem("");
  } catch (failure) {
    if (failure instanceof lost_connection) return connection_lost();
    server_reached = true;
    link_open = !(failure instanceof call_error && failure.number === not_connected);
    show_poll_problem(link_open ? "Position: " + reason_of(failure) : "");
  }
  if (link_open && axis_rates === null) {
    await read_setup().catch((failure) => report("The pad's rates", failure));
  }
  show_link();
}

// What the page needs once the link is up: the four rates of the pad, the
// tracking rate and the site (for the night theme).
async function read_setup() {
  const rates = await telescope.get("axisrates", { Axis: 1 });
  axis_rates = rates.map((range) => range.Maximum);
  $("tracking").value = String(await telescope.get("trackingrate"));
  set_site(await telescope.get("sitelongitude"), await telescope.get("sitelatitude"));
}

function poll_position() {
  read_once().finally(() => setTimeout(poll_position, poll_every_ms));
}

async function poll_log() {
  try {
    const status = await server_status();
    model = status.Model || "";
    const list = $("log");
    list.replaceChildren(
      ...status.Lines.slice(-log_lines).map((line) => {
        const item = document.createElement("li");
        item.textContent = line;
        return item;
      }),
    );
  } catch {
    // The position poll reports a lost server.
  }
  setTimeout(poll_log, log_every_ms);
}

function chosen_text(name) {
  return document.querySelector(`input[name="${name}"]:checked`).value;
}

function chosen(name) {
  return Number(chosen_text(name));
}

function wire_pad() {
  for (const button of pad) {
    const axis = Number(button.dataset.axis);
    const sign = Number(button.dataset.sign);
    let waiting = false;
    const move = () => {
      if (waiting) return; // a renewal still on its way is renewal enough
      waiting = true;
      const rate = sign * axis_rates[chosen("rate")];
      in_order(() => telescope.put("moveaxis", { Axis: axis, Rate: rate, StopAfterMs: stop_after_ms }))
        .catch((failure) => report(button.getAttribute("aria-label"), failure))
        .finally(() => (waiting = false));
    };
    const stop = () =>
      in_order(() => telescope.put("moveaxis", { Axis: axis, Rate: 0 }, { keepalive: true })).catch((failure) =>
        report("Stop", failure),
      );
    hold_button(button, { start: move, renew: move, stop });
  }
}

function wire_focus() {
  for (const [id, direction] of [["focus-in", -1], ["focus-out", 1]]) {
    let waiting = false;
    const run = () => {
      if (waiting) return;
      waiting = true;
      const parameters = { Position: direction * focus_step_ms, FocusSpeed: chosen_text("focus-speed") };
      in_order(() => focuser.put("move", parameters))
        .catch((failure) => report("Focus", failure))
        .finally(() => (waiting = false));
    };
    const halt = () => in_order(() => focuser.put("halt", {}, { keepalive: true })).catch((f) => report("Focus", f));
    hold_button($(id), { start: run, renew: run, stop: halt });
  }
}

function wire_stop() {
  $("stop").addEventListener("click", () => {
    release_all();
    // Straight out, ahead of anything waiting in line.
    telescope
      .put("abortslew", {}, { keepalive: true })
      .then(() => show_problem(""))
      .catch((failure) => report("Stop", failure));
    focuser.put("halt", {}, { keepalive: true }).catch(() => {});
  });
}

function typed_target() {
  const ra = parse_hours($("target-ra").value);
  const dec = parse_degrees($("target-dec").value);
  const error = ra.error ?? dec.error;
  if (error) {
    show_goto_message(error, true);
    return null;
  }
  return {
    RightAscension: safe_from_truncation(ra.value, 24 - 1e-9),
    Declination: safe_from_truncation(dec.value, 90),
  };
}

function wire_goto() {
  const send = (member, name, done) => {
    const target = typed_target();
    if (!target) return;
    show_goto_message(name + " " + format_hours(target.RightAscension) + " " + format_degrees(target.Declination), false);
    in_order(() => telescope.put(member, target))
      .then(() => show_goto_message(done, false))
      .catch((failure) => {
        if (failure instanceof lost_connection) connection_lost();
        show_goto_message(name + " refused: " + reason_of(failure), true);
      });
  };
  $("goto").addEventListener("submit", (event) => {
    event.preventDefault();
    send("slewtocoordinatesasync", "Goto", "Slewing to the target");
  });
  $("sync").addEventListener("click", () => send("synctocoordinates", "Sync", "Synced to the typed position"));
}

function wire_tracking() {
  $("tracking").addEventListener("change", () => {
    in_order(() => telescope.put("trackingrate", { TrackingRate: Number($("tracking").value) })).catch((failure) =>
      report("Tracking", failure),
    );
  });
}

function wire_connect() {
  $("connect").addEventListener("click", () => {
    telescope.put("connected", { Connected: true }).catch((failure) => report("Connect", failure));
  });
}

start_theme();
wire_pad();
wire_focus();
wire_stop();
wire_goto();
wire_tracking();
wire_connect();
show_link();
poll_position();
poll_log();
