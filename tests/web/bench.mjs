// Figures for the page, measured side by side in one run (benchmarks, not tests):
//   node bench.mjs --site DIR
// - time from navigation to a window ready for input, against a blank page from the same server;
// - one «Посчитать» (the presenter's whole handler: the calculation, the eight results placed and
//   the announcement), averaged over many.
//   node bench.mjs --calculate --module DIR --native FILE [--rounds N]
// - one Calculate, the calculation alone, in Chromium against this machine's native build: the
//   module DIR/calc_bench_web.js (BM_Calculate built for the browser, bench/web/) in a page of its
//   own, and FILE, the native calc_bench, run by turns, round after round; the ratio of the medians.
import { writeFileSync, mkdtempSync, cpSync } from "node:fs";
import { execFileSync } from "node:child_process";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { argument, browser, serve } from "./harness.mjs";

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
if (process.argv.includes("--calculate")) {
  await calculate();
  process.exit(0);
}

const root = mkdtempSync(join(tmpdir(), "rebarcalc-bench-"));
cpSync(argument("site"), root, { recursive: true });
writeFileSync(join(root, "blank.html"), '<!DOCTYPE html><html lang="ru"><title>blank</title></html>');
const server = await serve(root);
const { context, close } = await browser();

async function timeTo(url, ready) {
  const times = [];
  for (let i = 0; i < 9; ++i) {
    const page = await context.newPage();
    const started = process.hrtime.bigint();
    await page.goto(url, { waitUntil: ready ? "commit" : "load" });
    if (ready) await page.waitForSelector("html.ready");
    times.push(Number(process.hrtime.bigint() - started) / 1e6);
    await page.close();
  }
  return median(times);
}

const blank = await timeTo(`${server.url}blank.html`, false);
const window = await timeTo(server.url, true);
console.log(`navigation to a ready window: ${window.toFixed(1)} ms; blank page: ${blank.toFixed(1)} ms; ratio ${(window / blank).toFixed(2)}`);

const page = await context.newPage();
await page.goto(server.url);
await page.waitForSelector("html.ready");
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
    if (selector === "#Edit1") await p.waitForSelector("html.ready");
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
