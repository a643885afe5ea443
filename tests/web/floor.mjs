// The window before the module: the page's own HTML shows it and takes typing while the module is
// still on its way, and a press of «Посчитать» then is answered once it runs:
//   node floor.mjs --site DIR --table FILE --description FILE --only held|noscript
// - held: the module's answer held back; each control at its designed box and, apart from the
//   results, where the running window then puts it; the worked example typed into the window and
//   «Посчитать» pressed meanwhile; once the module is let through, the diameter's row, its mass per
//   metre and the results are there;
// - noscript: with script turned off the window is still there at its boxes, with a note saying
//   that calculating needs script.
import { readFileSync } from "node:fs";
import { argument, browser, check, equal, finish, serve } from "./harness.mjs";
import { diameterState, results } from "./window.mjs";

const table = JSON.parse(readFileSync(argument("table"), "utf8"));
const description = JSON.parse(readFileSync(argument("description"), "utf8"));
const worked = table.scenarios[0];
const only = argument("only", "held");
const server = await serve(argument("site"));

// Every control's box in the window and its text, as drawn.
const boxes = (page) => page.evaluate((names) => {
  const origin = document.getElementById("Form1").getBoundingClientRect();
  return Object.fromEntries(names.map((name) => {
    const element = document.getElementById(`${name}-box`) || document.getElementById(name);
    if (!element) return [name, null];
    const r = element.getBoundingClientRect();
    const input = element.matches("input") ? element : element.querySelector("input");
    return [name, { rect: [r.left - origin.left, r.top - origin.top, r.width, r.height],
                    text: input ? input.value : element.textContent }];
  }));
}, description.controls.map((c) => c.name));

function sameBoxes(got, expected, what) {
  for (const control of description.controls) {
    // The results are fitted to what they show, which the running window has changed.
    if (control.kind === "Label") continue;
    const g = got[control.name], e = expected[control.name];
    if (!check(!!g, `${what}: ${control.name} is there`)) continue;
    equal(g.rect, e.rect, `${what}: ${control.name} where the running window puts it`);
  }
}

// Each control at its designed box with its designed text: the text boxes at the font's height, a
// caption at least as wide as designed (it grows to its text), a result where its row begins.
function designedBoxes(got, what) {
  for (const control of description.controls) {
    const g = got[control.name];
    if (!check(!!g, `${what}: ${control.name} is there`)) continue;
    const expected = [...control.rect];
    if (control.kind === "Edit" || control.kind === "ComboBox") expected[3] = 21;
    const seen = [...g.rect];
    if (control.kind === "Label") seen.splice(2);
    if (control.kind === "Label") expected.splice(2);
    if (control.kind === "StaticText" && seen[2] > expected[2]) expected[2] = seen[2];
    equal(seen, expected, `${what}: ${control.name} at its designed box`);
    if (control.kind !== "Shape") equal(g.text, control.text, `${what}: ${control.name} reads its designed text`);
  }
}

if (only === "held") {
  const { context, close } = await browser();
  const page = await context.newPage();
  const errors = [];
  page.on("pageerror", (e) => errors.push(String(e)));
  let release;
  const released = new Promise((resolve) => { release = resolve; });
  let asked = 0;
  await page.route("**/rebarcalc.wasm", async (route) => {
    asked += 1;
    await released;
    await route.continue();
  });
  await page.goto(server.url, { waitUntil: "commit" });
  const typing = await page.waitForSelector("html.ready", { timeout: 15000 }).then(() => true, () => false);
  check(typing, "the window takes typing before the module is in");
  if (!typing) release();
  if (typing) {
    check(!(await page.evaluate(() => document.documentElement.classList.contains("running"))),
          "the module is held back: «Посчитать» cannot answer yet");
    const before = await boxes(page);
    designedBoxes(before, "before the module");
    equal(await page.evaluate(() => document.activeElement.id), description.tabOrder[0], "the first focus is there already");
    // The worked example typed as a keyboard user types it: the first box has its text selected,
    // every other is selected whole and typed over; the diameter is typed, not picked.
    for (const s of worked.steps) {
      if (s.action === "Enter") {
        if (s.control !== description.tabOrder[0]) {
          await page.focus(`#${s.control}`);
          await page.keyboard.press("Control+a");
        }
        await page.keyboard.type(s.text);
      } else if (s.action === "Pick") {
        await page.focus("#ComboBox1");
        await page.keyboard.press("Control+a");
        await page.keyboard.type(s.text);
      }
    }
    equal(await page.evaluate(() => ["Edit1", "Edit2", "Edit3", "ComboBox1"].map((n) => document.getElementById(n).value)),
          ["6000", "3000", "200", "12"], "the boxes took the typing");
    await page.click("#Button1");
    check(asked > 0, "the module was asked for at once");
    check(!(await page.evaluate(() => document.documentElement.classList.contains("running"))),
          "still held back after the press");
    release();
    await page.waitForSelector("html.running", { timeout: 30000 });
    // Where the module put every control in the face the page ships: where the HTML had it.
    sameBoxes(before, await boxes(page), "before the module");
    await page.waitForFunction((first) => document.getElementById("Label1").textContent === first, worked.results[0],
                               { timeout: 5000 }).catch(() => {});
    equal(await results(page), worked.results, "the press before the module is answered once it runs");
    const diameter = await diameterState(page);
    equal([diameter.text, diameter.row, diameter.massPerMetre], ["12", table.rows.indexOf("12"), worked.massPerMetre],
          "the diameter typed before the module is its row, with the mass per metre");
  }
  equal(errors, [], "no script error");
  await close();
} else {
  const { context, close } = await browser({ javaScript: false });
  const page = await context.newPage();
  await page.goto(server.url);
  designedBoxes(await boxes(page), "no script");
  const note = await page.evaluate(() => {
    const note = document.querySelector(".noscript");
    return note ? { text: note.textContent, shown: note.getBoundingClientRect().height > 0 } : null;
  });
  check(!!note && note.shown && /JavaScript/.test(note.text) && /считать/.test(note.text),
        `no script: the page says that calculating needs script (${JSON.stringify(note)})`);
  await close();
}
await server.close();
finish();
