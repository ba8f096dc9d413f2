// The night theme: on after dark at the site (or by the phone's own clock
// until the site is known), and a switch. A choice made with the switch holds
// until dusk or dawn next changes what the clock would choose.

import { is_dark } from "./night.mjs";

const root = document.documentElement;
const night_switch = document.getElementById("night");
const kept = "orb-theme-choice";
let site = null; // { longitude, latitude }

function dark_by_clock(now = new Date()) {
  if (site) return is_dark(now, site.longitude, site.latitude);
  const hour = now.getHours();
  return hour >= 19 || hour < 7;
}

function show(night) {
  root.classList.toggle("night", night);
  night_switch.setAttribute("aria-checked", String(night));
  document.querySelector('meta[name="color-scheme"]').content = night ? "dark" : "light";
}

function read_choice() {
  try {
    return JSON.parse(localStorage.getItem(kept) ?? "null");
  } catch {
    return null;
  }
}

function apply() {
  const by_clock = dark_by_clock();
  const choice = read_choice();
  if (choice && choice.by_clock === by_clock) {
    show(choice.night);
  } else {
    if (choice) localStorage.removeItem(kept);
    show(by_clock);
  }
}

export function set_site(longitude, latitude) {
  site = { longitude, latitude };
  apply();
}

export function start_theme() {
  night_switch.addEventListener("click", () => {
    const night = !root.classList.contains("night");
    localStorage.setItem(kept, JSON.stringify({ night, by_clock: dark_by_clock() }));
    show(night);
  });
  apply();
  setInterval(apply, 60000);
}
