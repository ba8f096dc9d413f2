// The mount for the page's tests on a real server: page_rig (the fake LX200
// and orb_server on it), started and asked over its standard input.
import { spawn } from "node:child_process";
import { createInterface } from "node:readline";

export async function start_mount() {
  const rig_path = process.env.ORB_PAGE_RIG;
  if (!rig_path) throw new Error("ORB_PAGE_RIG names no page_rig program");
  const rig = spawn(rig_path, [], { stdio: ["pipe", "pipe", "inherit"] });
  const lines = createInterface({ input: rig.stdout });
  const waiting = [];
  const early = [];
  lines.on("line", (line) => (waiting.length ? waiting.shift()(line) : early.push(line)));
  const next_line = () => new Promise((resolve) => (early.length ? resolve(early.shift()) : waiting.push(resolve)));
  const ask = async (command) => {
    rig.stdin.write(command + "\n");
    return next_line();
  };

  const ready = await Promise.race([
    next_line(),
    new Promise((_, reject) => rig.once("exit", (code) => reject(new Error("page_rig ended: " + code)))),
  ]);
  if (!ready.startsWith("ready ")) throw new Error("page_rig: " + ready);
  return {
    url: ready.slice("ready ".length),
    // Every command the scope received, as the text between ":" and "#".
    commands: async () => JSON.parse((await ask("commands")).slice("commands ".length)),
    refuse_slews: (message) => ask("refuse_slews " + message),
    slew_time: (ms) => ask("slew_time " + ms),
    slewing: async () => (await ask("slewing")) === "slewing true",
    log: async () => JSON.parse((await ask("log")).slice("log ".length)),
    stop: () =>
      new Promise((resolve) => {
        rig.once("exit", resolve);
        rig.stdin.end("quit\n");
      }),
  };
}
