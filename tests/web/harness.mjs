// What every browser test of the page stands on: a static server on 127.0.0.1 for the built site,
// and Debian's Chromium, headless, in a fresh profile, driven with real key and mouse events.
import { createServer } from "node:http";
import { mkdtempSync, readFileSync, rmSync, statSync } from "node:fs";
import { tmpdir } from "node:os";
import { extname, join, normalize } from "node:path";
import { gzipSync } from "node:zlib";
import { createRequire } from "node:module";

// The packages come from the folder the build installed them into (NODE_PATH), as Debian's own
// node modules do.
const require = createRequire(import.meta.url);
export const { chromium } = require("playwright-core");

const kTypes = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".mjs": "text/javascript; charset=utf-8",
  ".css": "text/css; charset=utf-8",
  ".wasm": "application/wasm",
  ".webmanifest": "application/manifest+json",
  ".json": "application/json",
  ".svg": "image/svg+xml",
  ".png": "image/png",
  ".ttf": "font/ttf",
  ".txt": "text/plain; charset=utf-8",
};

// Serves `root` as any static host would, under `prefix` (a folder of the host), with `headers` on
// every file; `requests` lists every path asked for. Each request reads the file afresh, so a test
// can deploy into `root` while it is served. With `gzip`, every file goes compressed to a browser
// that takes it so, as most hosts send them.
export async function serve(root, { prefix = "/", headers = {}, gzip = false } = {}) {
  const requests = [];
  const server = createServer((request, response) => {
    const path = decodeURIComponent(new URL(request.url, "http://x").pathname);
    requests.push(path);
    if (!path.startsWith(prefix)) return response.writeHead(404).end();
    let file = normalize(join(root, path.slice(prefix.length - 1)));
    if (!file.startsWith(normalize(root))) return response.writeHead(403).end();
    try {
      if (statSync(file).isDirectory()) file = join(file, "index.html");
      let body = readFileSync(file);
      const compressed = gzip && /\bgzip\b/.test(request.headers["accept-encoding"] || "");
      if (compressed) body = gzipSync(body, { level: 9 });
      response.writeHead(200, { "Content-Type": kTypes[extname(file)] || "application/octet-stream",
                                ...(compressed ? { "Content-Encoding": "gzip" } : {}), ...headers });
      response.end(body);
    } catch {
      response.writeHead(404).end();
    }
  });
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  const port = server.address().port;
  const url = `http://127.0.0.1:${port}${prefix}`;
  return {
    url,
    port,
    requests,
    close: () => new Promise((resolve) => { server.closeAllConnections(); server.close(resolve); }),
  };
}

export const kFlags = [
  "--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
  "--disable-background-networking", "--disable-component-update", "--disable-sync",
];

// A browser in a profile of its own, removed afterwards. `locale` is the browser's language, from
// which the page takes its decimal separator.
// `javaScript: false` turns script off, as some locked-down offices do.
export async function browser({ locale = "en-US", width = 1280, height = 800, extraArgs = [], javaScript = true } = {}) {
  const profile = mkdtempSync(join(tmpdir(), "rebarcalc-web-"));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: process.env.CHROMIUM || "/usr/bin/chromium",
    headless: true,
    args: [...kFlags, `--lang=${locale}`, ...extraArgs],
    locale,
    viewport: { width, height },
    javaScriptEnabled: javaScript,
    permissions: ["clipboard-read", "clipboard-write"],
  });
  return {
    context,
    async close() {
      await context.close();
      rmSync(profile, { recursive: true, force: true });
    },
  };
}

// A page with the window running: «Посчитать» answers.
export async function open(context, url) {
  const page = await context.newPage();
  const errors = [];
  page.on("pageerror", (e) => errors.push(String(e)));
  page.on("console", (m) => { if (m.type() === "error") errors.push(m.text()); });
  await page.goto(url);
  await page.waitForSelector("html.running", { timeout: 30000 });
  page.errors = errors;
  return page;
}

let failures = 0;
export function check(ok, what) {
  if (ok) {
    console.log(`ok   ${what}`);
  } else {
    failures += 1;
    console.log(`FAIL ${what}`);
  }
  return ok;
}
export function equal(actual, expected, what) {
  const same = JSON.stringify(actual) === JSON.stringify(expected);
  return check(same, same ? what : `${what}: got ${JSON.stringify(actual)}, expected ${JSON.stringify(expected)}`);
}
export function finish() {
  console.log(failures ? `${failures} check(s) failed` : "all checks passed");
  process.exit(failures ? 1 : 0);
}

export function argument(name, fallback) {
  const at = process.argv.indexOf(`--${name}`);
  return at >= 0 ? process.argv[at + 1] : fallback;
}
