// Figures for the page, measured side by side in one run (benchmarks, not tests):
//   node bench.mjs --site DIR
// - time from navigation to a window ready for input, against a blank page from the same server;
// - one «Посчитать» (the presenter's whole handler: the calculation, the eight results placed and
//   the announcement), averaged over many.
import { writeFileSync, mkdtempSync, cpSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { argument, browser, serve } from "./harness.mjs";

const root = mkdtempSync(join(tmpdir(), "rebarcalc-bench-"));
cpSync(argument("site"), root, { recursive: true });
writeFileSync(join(root, "blank.html"), '<!DOCTYPE html><html lang="ru"><title>blank</title></html>');
const server = await serve(root);
const { context, close } = await browser();
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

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
// A megabyte pasted into the first box, to the frame that shows it, beside the same paste into a
// plain text box of the browser's own on a blank page.
async function paste(url, selector) {
  const times = [];
  for (let i = 0; i < 3; ++i) {
    const p = await context.newPage();
    await p.goto(url);
    if (selector === "#Edit1") await p.waitForSelector("html.ready");
    await p.evaluate((text) => navigator.clipboard.writeText(text), "7".repeat(1 << 20));
    await p.click(selector);
    const started = process.hrtime.bigint();
    await p.keyboard.press("Control+v");
    await p.evaluate(() => new Promise((done) => requestAnimationFrame(() => setTimeout(done, 0))));
    times.push(Number(process.hrtime.bigint() - started) / 1e6);
    await p.close();
  }
  return median(times);
}
writeFileSync(join(root, "input.html"), '<!DOCTYPE html><html lang="ru"><title>input</title><input id="plain" style="width:81px">');
const pasted = await paste(server.url, "#Edit1");
const plain = await paste(`${server.url}input.html`, "#plain");
console.log(`a megabyte pasted: ${pasted.toFixed(0)} ms in the page, ${plain.toFixed(0)} ms into a plain text box`);

await close();
await server.close();
