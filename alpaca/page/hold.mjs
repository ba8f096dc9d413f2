// Buttons that act while held: a press starts, the hold renews every few
// hundred milliseconds (the server stops a motion that is not renewed), and
// the stop goes out on release, on a cancelled touch, when the page loses
// focus or is hidden or closed, and once more shortly after.

const renew_every_ms = 300;
const stop_again_after_ms = 400;
const holding = new Set();

// actions: { start(), renew(), stop() }. Answers a function that ends the hold.
export function hold_button(button, actions) {
  let pointer = null;
  let renewing = null;
  const begin = () => {
    if (renewing !== null || button.disabled) return;
    holding.add(end);
    button.classList.add("held");
    actions.start();
    renewing = setInterval(actions.renew, renew_every_ms);
  };
  function end() {
    if (renewing === null) return;
    clearInterval(renewing);
    renewing = null;
    pointer = null;
    holding.delete(end);
    button.classList.remove("held");
    actions.stop();
    setTimeout(actions.stop, stop_again_after_ms);
  }
  button.addEventListener("pointerdown", (event) => {
    if (event.button !== 0) return;
    event.preventDefault();
    pointer = event.pointerId;
    button.setPointerCapture(pointer);
    begin();
  });
  for (const type of ["pointerup", "pointercancel", "lostpointercapture"]) {
    button.addEventListener(type, (event) => {
      if (event.pointerId === pointer) end();
    });
  }
  const is_press_key = (event) => event.key === " " || event.key === "Enter";
  button.addEventListener("keydown", (event) => {
    if (!is_press_key(event)) return;
    event.preventDefault();
    if (!event.repeat) begin();
  });
  button.addEventListener("keyup", (event) => {
    if (is_press_key(event)) end();
  });
  button.addEventListener("blur", end);
  button.addEventListener("contextmenu", (event) => event.preventDefault());
  return end;
}

// Ends every hold at once: the page was hidden, lost focus, or a control
// was taken away.
export function release_all() {
  for (const end of [...holding]) end();
}

addEventListener("blur", release_all);
addEventListener("pagehide", release_all);
document.addEventListener("visibilitychange", () => {
  if (document.hidden) release_all();
});
