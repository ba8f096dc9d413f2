// A tiny server for the browser tests of what the page itself sends: the
// page's files from alpaca/page/, a canned answer to each Alpaca call, and a
// record of every PUT ("moveaxis Axis=1 Rate=0.067 StopAfterMs=1000").
import http from "node:http";
import { readFile } from "node:fs/promises";
import path from "node:path";
import { fileURLToPath } from "node:url";

const page_dir = fileURLToPath(new URL("../../alpaca/page/", import.meta.url));
const types = { ".html": "text/html; charset=utf-8", ".css": "text/css; charset=utf-8", ".mjs": "text/javascript; charset=utf-8" };

const state = [
  ["RightAscension", 12.5], ["Declination", 41.2667], ["Altitude", 35.5], ["Azimuth", 120.25], ["Slewing", false],
].map(([Name, Value]) => ({ Name, Value }));
const values = {
  devicestate: state,
  axisrates: [0.004, 0.067, 0.5, 3].map((rate) => ({ Minimum: rate, Maximum: rate })),
  trackingrate: 0,
  sitelongitude: 0,
  sitelatitude: 51.5,
};

function answer(response, status, type, body) {
  response.writeHead(status, { "Content-Type": type, "Content-Length": Buffer.byteLength(body) });
  response.end(body);
}

export async function start_page_server() {
  const puts = [];
  const server = http.createServer(async (request, response) => {
    const { pathname } = new URL(request.url, "http://localhost");
    if (pathname === "/orb/v1/status") {
      return answer(response, 200, "application/json", JSON.stringify({ Value: { Model: "LX200", Lines: ["a line"] }, ErrorNumber: 0 }));
    }
    if (pathname.startsWith("/api/")) {
      const member = pathname.split("/").pop();
      const body = { ErrorNumber: 0, ErrorMessage: "" };
      if (request.method === "GET") body.Value = values[member];
      if (request.method === "PUT") {
        let form = "";
        for await (const chunk of request) form += chunk;
        const parameters = [...new URLSearchParams(form)].filter(([name]) => !name.startsWith("Client"));
        puts.push([member, ...parameters.map(([name, value]) => `${name}=${value}`)].join(" "));
      }
      return answer(response, 200, "application/json", JSON.stringify(body));
    }
    const name = pathname === "/" ? "index.html" : path.basename(pathname);
    try {
      answer(response, 200, types[path.extname(name)] ?? "application/octet-stream", await readFile(path.join(page_dir, name)));
    } catch {
      answer(response, 404, "text/plain", "Not found");
    }
  });
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  return {
    url: `http://127.0.0.1:${server.address().port}/`,
    puts,
    // Gone at once, open connections and all, as a box switched off.
    close: () => {
      server.closeAllConnections();
      return new Promise((resolve) => server.close(resolve));
    },
  };
}
