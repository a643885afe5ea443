// Figures for the page, measured side by side in one run (benchmarks, not tests):
//   node bench.mjs --site DIR
// - the module's size, whole and gzipped;
// - start-up, cold, on the desktop and on a throttled phone: the page beside the floor (its own
//   window as a static page, no script) and a blank page from the same server, and the bytes before;
// - start-up, warm: a second visit with the service worker in control, beside a blank page's;
// - one «Посчитать» (the presenter's whole handler: the calculation, the eight results placed and
//   the announcement), averaged over many.
//   node bench.mjs --calculate --module DIR --native FILE [--rounds N]
// - one Calculate, the calculation alone, in Chromium against this machine's native build: the
//   module DIR/calc_bench_web.js (BM_Calculate built for the browser, bench/web/) in a page of its
//   own, and FILE, the native calc_bench, run by turns, round after round; the ratio of the medians.
import { cpSync, mkdtempSync, readdirSync, readFileSync, writeFileSync } from "node:fs";
import { gzipSync } from "node:zlib";
import { execFileSync } from "node:child_process";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { argument, browser, chromium, kFlags, serve } from "./harness.mjs";

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
if (process.argv.includes("--calculate")) {
  await calculate();
  process.exit(0);
}

const root = mkdtempSync(join(tmpdir(), "rebarcalc-bench-"));
cpSync(argument("site"), root, { recursive: true });
// The module's files as served, whole and gzipped as the server below sends them.
for (const file of readdirSync(root).filter((f) => /^rebarcalc.*\.(wasm|js)$/.test(f)).sort()) {
  const bytes = readFileSync(join(root, file));
  console.log(`${file}: ${bytes.length} bytes, ${gzipSync(bytes, { level: 9 }).length} gzipped`);
}
writeFileSync(join(root, "blank.html"), '<!DOCTYPE html><html lang="ru"><title>blank</title></html>');
// Compressed, as a real host sends the files.
const server = await serve(root, { gzip: true });
const { context, close } = await browser();

// Start-up, cold: each load in a fresh browser context (no HTTP cache, no service worker), the blank
// page, the floor (the page's own HTML with its style and font, no script: the window as a static
// page) and the page by turns, on the desktop and on a throttled phone (DevTools protocol: CPU x4,
// 150 ms latency, 1.6 Mbit/s down, 750 kbit/s up). Times are the page's own, from navigation start:
// - blank: its load event;
// - floor: parsed (domInteractive) with its style sheet in, and its font file where the browser had
//   to download it: the window can be drawn as designed and takes typing;
// - page: the same with `ready` on <html> (set once parsed, when the window takes typing) in place
//   of parsed, and `running` («Посчитать» answers), both seen by an observer that the benchmark puts
//   into the page before any of its scripts;
// and the bytes received before each (the document and every file whose response had ended),
// gzipped by the server as most hosts send them.
const floorHtml = readFileSync(join(root, "index.html"), "utf8")
  .replace(/<script [^>]*><\/script>\n/g, "").replace(/<link rel="preload" href="rebarcalc.wasm"[^>]*>\n/, "");
if (floorHtml.includes("<script")) throw new Error("the floor still has a script");
writeFileSync(join(root, "floor.html"), floorHtml);
const cold = await chromium.launch({ executablePath: process.env.CHROMIUM || "/usr/bin/chromium", headless: true,
                                     args: [...kFlags, "--lang=en-US"] });
const kPhone = { cpu: 4, network: { offline: false, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 750e3 / 8 } };

// Warm (`warm`): a second visit in the same context, the first having left the service worker in
// control of the page (and the blank page in the HTTP cache, where the browser keeps it): the load
// that a returning user has. Only the second is timed.
async function load(url, kind, phone, warm = false) {
  const context = await cold.newContext({ serviceWorkers: warm ? "allow" : "block", viewport: { width: 1280, height: 800 } });
  const page = await context.newPage();
  if (warm) {
    await page.goto(url, { waitUntil: "load" });
    if (kind === "page") {
      await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 30000 });
      if (await page.evaluate(() => caches.keys().then((keys) => keys.length)) === 0) throw new Error("the worker stored nothing");
    }
  }
  await page.addInitScript(() => {
    const seen = (window.__marks = {});
    // <html> is not there yet: the whole document is watched.
    new MutationObserver(() => {
      for (const mark of ["ready", "running"])
        if (!(mark in seen) && document.documentElement?.classList.contains(mark)) seen[mark] = performance.now();
    }).observe(document, { subtree: true, childList: true, attributes: true, attributeFilter: ["class"] });
  });
  if (phone) {
    const cdp = await context.newCDPSession(page);
    await cdp.send("Emulation.setCPUThrottlingRate", { rate: kPhone.cpu });
    await cdp.send("Network.enable");
    await cdp.send("Network.emulateNetworkConditions", kPhone.network);
  }
  const response = await page.goto(url, { waitUntil: "load" });
  if (warm && kind === "page" && !response.fromServiceWorker()) throw new Error("the second visit did not come from the worker");
  if (kind === "page") await page.waitForSelector("html.running", { timeout: 60000 });
  await page.evaluate(() => document.fonts.ready);
  const times = await page.evaluate((kind) => {
    const navigation = performance.getEntriesByType("navigation")[0];
    const resources = performance.getEntriesByType("resource");
    // What the window needs to be drawn as designed: its style and, where downloaded, its font.
    const styled = resources.filter((r) => /\.(css|ttf)$/.test(r.name)).map((r) => r.responseEnd);
    const withStyle = (t) => Math.max(t, ...styled);
    const bytesBy = (t) => navigation.transferSize + resources.filter((r) => r.responseEnd <= t).reduce((n, r) => n + r.transferSize, 0);
    const out = {};
    if (kind === "blank") out.shown = navigation.loadEventStart;
    if (kind === "floor") out.shown = withStyle(navigation.domInteractive);
    if (kind === "page") {
      out.shown = withStyle(window.__marks.ready);
      out.running = window.__marks.running;
      out.runningBytes = bytesBy(out.running);
    }
    out.bytes = bytesBy(out.shown);
    return out;
  }, kind);
  await context.close();
  return times;
}

for (const [name, phone, runs, warm] of [["desktop", false, 15, false], ["phone (CPU x4, 150 ms, 1.6 Mbit/s)", true, 7, false],
                                         ["desktop", false, 15, true], ["phone (CPU x4, 150 ms, 1.6 Mbit/s)", true, 7, true]]) {
  const seen = { blank: [], floor: [], page: [] };
  const urls = { blank: `${server.url}blank.html`, floor: `${server.url}floor.html`, page: server.url };
  for (let i = 0; i < runs; ++i) {
    // Interleaved, each kind first in turn, so that none always runs in another's wake.
    const kinds = warm ? ["blank", "page"] : ["blank", "floor", "page"];
    for (let k = 0; k < kinds.length; ++k) {
      const kind = kinds[(i + k) % kinds.length];
      seen[kind].push(await load(urls[kind], kind, phone, warm));
    }
  }
  const m = (kind, key) => median(seen[kind].map((t) => t[key]));
  if (warm) {
    // No floor here: what a returning user waits for, beside the least a page can cost.
    console.log(`${name}, warm (a second visit, the worker in control), medians of ${runs}: blank ${m("blank", "shown").toFixed(0)} ms; ` +
                `page takes typing ${m("page", "shown").toFixed(0)} ms, «Посчитать» answers ${m("page", "running").toFixed(0)} ms; ` +
                `page ÷ blank ${(m("page", "shown") / m("blank", "shown")).toFixed(2)}, ` +
                `answering ÷ blank ${(m("page", "running") / m("blank", "shown")).toFixed(2)}`);
    continue;
  }
  console.log(`${name}, cold, medians of ${runs}: blank ${m("blank", "shown").toFixed(0)} ms; ` +
              `floor ${m("floor", "shown").toFixed(0)} ms (${m("floor", "bytes")} bytes); ` +
              `page takes typing ${m("page", "shown").toFixed(0)} ms (${m("page", "bytes")} bytes before), ` +
              `«Посчитать» answers ${m("page", "running").toFixed(0)} ms (${m("page", "runningBytes")} bytes before); ` +
              `page ÷ floor ${(m("page", "shown") / m("floor", "shown")).toFixed(2)}, ` +
              `answering ÷ floor ${(m("page", "running") / m("floor", "shown")).toFixed(2)}`);
}
await cold.close();

const page = await context.newPage();
await page.goto(server.url);
await page.waitForSelector("html.running");
for (const [box, text] of [["Edit1", "6000"], ["Edit2", "3000"], ["Edit3", "200"]]) {
  await page.click(`#${box}`);
  await page.keyboard.type(text);
}
const perClick = await page.evaluate(() => {
  const n = 2000;
  for (let i = 0; i < 100; ++i) Module.ccall("rc_click", null, ["string"], ["Button1"]);
  const started = performance.now();
  for (let i = 0; i < n; ++i) Module.ccall("rc_click", null, ["string"], ["Button1"]);
  return (performance.now() - started) / n;
});
console.log(`one «Посчитать» in Chromium: ${(perClick * 1000).toFixed(1)} µs (the whole handler, the page's updates included)`);
// A long paste (a megabyte, or --paste-mb) into the first box, to the frame that shows it, and then
// a press of «Посчитать» to the frame that shows the failure box it gives; beside the same paste into
// a plain text box of the browser's own on a blank page, and a press of a plain button beside it:
// what the browser's own box costs to lay out and paint that much text, with no program around it.
async function paste(url, selector, button) {
  const pasted = [];
  const pressed = [];
  const settled = (p) => p.evaluate(() => new Promise((done) => requestAnimationFrame(() => setTimeout(done, 0))));
  for (let i = 0; i < 3; ++i) {
    const p = await context.newPage();
    await p.goto(url);
    if (selector === "#Edit1") await p.waitForSelector("html.running");
    await p.evaluate((n) => navigator.clipboard.writeText("7".repeat(n)), Number(argument("paste-mb", "1")) << 20);
    await p.click(selector);
    let started = process.hrtime.bigint();
    await p.keyboard.press("Control+v");
    await settled(p);
    pasted.push(Number(process.hrtime.bigint() - started) / 1e6);
    started = process.hrtime.bigint();
    await p.click(button);
    if (selector === "#Edit1") await p.waitForSelector("#dialog[open]");
    await settled(p);
    pressed.push(Number(process.hrtime.bigint() - started) / 1e6);
    await p.close();
  }
  return [median(pasted), median(pressed)];
}
writeFileSync(join(root, "input.html"),
              '<!DOCTYPE html><html lang="ru"><title>input</title><input id="plain" style="width:81px"><button id="press">OK</button>');
const [pasted, pressed] = await paste(server.url, "#Edit1", "#Button1");
const [plain, plainPressed] = await paste(`${server.url}input.html`, "#plain", "#press");
console.log(`${argument("paste-mb", "1")} MB pasted: ${pasted.toFixed(0)} ms in the page, ${plain.toFixed(0)} ms into a plain text box; ` +
            `then a press: ${pressed.toFixed(0)} ms for «Посчитать», ${plainPressed.toFixed(0)} ms for a plain button`);

await close();
await server.close();

// BM_Calculate here and in Chromium, by turns. Each side does what Google Benchmark does natively:
// the batch grows until it has taken half a second of processor time (its default minimum), then
// several batches of that size are timed, and a side's figure for a round is the median of its
// batches. Processor time is the figure to compare on a machine busy with other work, where the
// wall-clock time of either side mostly measures the waiting; both are printed. In Chromium it is
// the page's main thread's, which the DevTools protocol reports. `--module` may name several
// builds of the module, comma-separated (e.g. with other compiler flags), each in a page of its own.
async function calculate() {
  const rounds = Number(argument("rounds", "5"));
  const repetitions = 5;
  const modules = argument("module").split(",");
  const root = mkdtempSync(join(tmpdir(), "rebarcalc-bench-"));
  modules.forEach((dir, index) => {
    for (const file of ["calc_bench_web.js", "calc_bench_web.wasm"]) cpSync(join(dir, file), join(root, `${index}`, file));
    writeFileSync(join(root, `${index}`, "index.html"),
                  '<!DOCTYPE html><html lang="ru"><title>Calculate</title>' +
                  '<script>var Module = { onRuntimeInitialized() { document.documentElement.className = "ready"; } };</script>' +
                  '<script src="calc_bench_web.js"></script></html>');
  });
  const server = await serve(root);
  const { context, close } = await browser();
  const pages = [];
  for (const [index, dir] of modules.entries()) {
    const page = await context.newPage();
    await page.goto(`${server.url}${index}/`);
    await page.waitForSelector("html.ready");
    const cdp = await context.newCDPSession(page);
    await cdp.send("Performance.enable");
    // The wall's results, printed, so that a module computing nothing shows itself.
    const texts = await page.evaluate(() =>
      [1, 2, 3, 4, 5, 6, 7, 8].map((slot) => Module.UTF8ToString(Module.ccall("rc_bench_text", "number", ["number"], [slot]))));
    console.log(`the wall in Chromium (${dir}): ${texts.join(" ")}`);
    pages.push({ page, cdp, dir });
  }

  const summary = (runs) => ({ wall: median(runs.map((r) => r.wall)), cpu: median(runs.map((r) => r.cpu)) });
  const inBrowser = async ({ page, cdp }) => {
    const threadTime = async () => (await cdp.send("Performance.getMetrics")).metrics.find((m) => m.name === "ThreadTime").value;
    const batch = async (n) => {
      const before = await threadTime();
      const wall = await page.evaluate((n) => Module.ccall("rc_bench_calculate", "number", ["number"], [n]), n);
      return { wall, cpu: (await threadTime()) - before };
    };
    let n = 1;
    for (let run = await batch(n); run.cpu < 0.5; run = await batch(n)) {
      n = Math.ceil(n * Math.min(10, Math.max(1.4 * 0.5 / Math.max(run.cpu, 1e-6), 1.1)));
    }
    const runs = [];
    for (let i = 0; i < repetitions; ++i) {
      const run = await batch(n);
      runs.push({ wall: run.wall / n * 1e6, cpu: run.cpu / n * 1e6 });
    }
    return summary(runs);
  };
  const native = () => {
    const output = execFileSync(argument("native"), [
      "--benchmark_filter=^BM_Calculate$", `--benchmark_repetitions=${repetitions}`,
      "--benchmark_format=json", "--benchmark_time_unit=us"], { encoding: "utf8", stdio: ["ignore", "pipe", "ignore"] });
    // The allocation counter's spread over calls that allocate nothing is written as a bare NaN.
    const report = JSON.parse(output.replace(/:\s*-?nan\b/gi, ": null"));
    return summary(report.benchmarks.filter((b) => b.run_type === "iteration")
                                    .map((b) => ({ wall: b.real_time, cpu: b.cpu_time })));
  };

  const host = [];
  const wasm = pages.map(() => []);
  const show = (x) => `${x.cpu.toFixed(3)} µs processor, ${x.wall.toFixed(3)} µs wall-clock`;
  const ratio = (w, h) => `ratio ${(w.cpu / h.cpu).toFixed(2)} (wall-clock ${(w.wall / h.wall).toFixed(2)})`;
  for (let round = 1; round <= rounds; ++round) {
    // Alternating which goes first, so that neither always runs in the other's wake.
    if (round % 2) host.push(native());
    for (const [index, page] of pages.entries()) wasm[index].push(await inBrowser(page));
    if (round % 2 === 0) host.push(native());
    console.log(`round ${round}: native ${show(host.at(-1))}`);
    for (const [index, page] of pages.entries()) {
      console.log(`  Chromium ${page.dir}: ${show(wasm[index].at(-1))}; ${ratio(wasm[index].at(-1), host.at(-1))}`);
    }
  }
  const overall = (xs) => ({ wall: median(xs.map((x) => x.wall)), cpu: median(xs.map((x) => x.cpu)) });
  const h = overall(host);
  console.log(`one Calculate (BM_Calculate's wall), per call, medians of ${rounds} rounds:`);
  console.log(`  native: ${show(h)}`);
  for (const [index, page] of pages.entries()) {
    const w = overall(wasm[index]);
    console.log(`  Chromium ${page.dir}: ${show(w)}; ${ratio(w, h)}`);
  }
  await close();
  await server.close();
}
