// The page's calls to the server: the Alpaca API of telescope 0 and focuser 0,
// as any Alpaca client makes them, and the status log beside it. Each call
// answers the member's Value or throws: a call_error with the server's
// ErrorNumber and reason, or a lost_connection when no answer came.

// This page's ClientID: the server's control gate and status log know the
// page by it, as they know any Alpaca client.
const client_id = 1 + Math.floor(Math.random() * 0x7ffffffe);
let transaction = 0;
const answer_within_ms = 4000;

export class call_error extends Error {
  constructor(number, message) {
    super(message);
    this.number = number;
  }
}

export class lost_connection extends Error {}

// Error numbers the page acts on.
export const not_implemented = 0x400;
export const not_connected = 0x407;

async function call(method, path, parameters = {}, { keepalive = false } = {}) {
  const form = new URLSearchParams(parameters);
  form.set("ClientID", String(client_id));
  form.set("ClientTransactionID", String(++transaction));
  const cancel = new AbortController();
  const timer = setTimeout(() => cancel.abort(), answer_within_ms);
  try {
    let response;
    try {
      response =
        method === "GET"
          ? await fetch(path + "?" + form, { cache: "no-store", signal: cancel.signal })
          : await fetch(path, { method, body: form, keepalive, signal: cancel.signal });
    } catch {
      throw new lost_connection("No answer from the server");
    }
    if (!response.ok) {
      const reason = (await response.text().catch(() => "")).trim();
      throw new call_error(response.status, reason || "HTTP " + response.status);
    }
    const answer = await response.json().catch(() => {
      throw new call_error(-1, "The server's answer was not JSON");
    });
    if (answer.ErrorNumber) throw new call_error(answer.ErrorNumber, answer.ErrorMessage || "Error " + answer.ErrorNumber);
    return answer.Value;
  } finally {
    clearTimeout(timer);
  }
}

export const telescope = {
  get: (member, parameters) => call("GET", "/api/v1/telescope/0/" + member, parameters),
  put: (member, parameters, options) => call("PUT", "/api/v1/telescope/0/" + member, parameters, options),
};

export const focuser = {
  put: (member, parameters, options) => call("PUT", "/api/v1/focuser/0/" + member, parameters, options),
};

// The last lines of the status log and the scope's model.
export const server_status = () => call("GET", "/orb/v1/status");

// Calls that must reach the server in the order they were made (a stop
// after the move it stops), one after the other.
let last_in_line = Promise.resolve();
export function in_order(send) {
  const next = last_in_line.then(send, send);
  last_in_line = next.catch(() => {});
  return next;
}
