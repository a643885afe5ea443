// The page as a user and a checker meet it, beyond the scenario table:
//   node page.mjs --site DIR --description FILE --table FILE [--screenshots DIR] [--axe FILE]
// - the window at 1280x800: every control at its designed box with its designed text, the red
//   frame, the font, the first focus and the tab order;
// - at 360x640: one column, nothing off-screen, no horizontal scrollbar, no text under 16 px,
//   targets of 24 px and more; the same texts and tab order;
// - both widths: the failure box and About (fit the screen, both ends of a long text, Enter and
//   Escape close, Ctrl+C copies the whole text), a megabyte pasted; axe-core in every state;
// - offline: the network cut after the first visit, a reload still gives the worked example; after
//   loading the page asks for nothing, and never anything but its own server.
import { readFileSync } from "node:fs";
import { argument, browser, check, equal, finish, open, serve } from "./harness.mjs";
import { clickHandled, dialogState, diameterState, results, typeSteps } from "./window.mjs";

const description = JSON.parse(readFileSync(argument("description"), "utf8"));
const table = JSON.parse(readFileSync(argument("table"), "utf8"));
const screenshots = argument("screenshots", "");
const axePath = argument("axe", "");
const only = argument("only", "");
const server = await serve(argument("site"));
const worked = table.scenarios[0];

const workedExample = (page) => typeSteps(page, worked.steps, table.rows);

async function tabOrder(page) {
  const order = [await page.evaluate(() => document.activeElement.id)];
  for (let i = 1; i < description.tabOrder.length; ++i) {
    await page.keyboard.press("Tab");
    order.push(await page.evaluate(() => document.activeElement.id));
  }
  return order;
}

async function axe(page, state, width) {
  if (!axePath) return;
  // Evaluated through the debugging protocol, which the page's CSP does not govern.
  await page.evaluate(readFileSync(axePath, "utf8") + ";0");
  const violations = await page.evaluate(async () => {
    const result = await window.axe.run(document, { resultTypes: ["violations"] });
    return result.violations.map((v) => `${v.id} (${v.impact}): ${v.nodes.map((n) => n.target.join(" ")).join(", ")}`);
  });
  equal(violations, [], `axe at ${width}: ${state}`);
}

// What a failure box for this box's text reads, as the scenario table words it.
const notAnInteger = (text) => table.scenarios.find((s) => s.name === "letters").failures[0].replace("'abc'", `'${text}'`);

const clipboard = (page) => page.evaluate(() => navigator.clipboard.readText());

async function dialogs(page, width, height) {
  const about = table.scenarios.find((s) => s.message);
  // About: a modal dialog that Escape closes, giving the focus back.
  await clickHandled(page, "#Button2");
  let d = await dialogState(page);
  check(d.open && d.role === "dialog", `${width}: «О программе» opens a modal dialog`);
  await axe(page, "About", width);
  // Its copy keys are the desktop's: Ctrl alone with C, not Insert, nor with Shift or Alt.
  for (const keys of ["Control+Insert", "Control+Shift+KeyC", "Control+Alt+KeyC"]) {
    await page.evaluate(() => navigator.clipboard.writeText("untouched"));
    await page.keyboard.press(keys);
    equal(await clipboard(page), "untouched", `${width}: ${keys} in «О программе» copies nothing`);
  }
  await page.keyboard.press("Control+c");
  equal(await clipboard(page), about.copied, `${width}: Ctrl+C in «О программе» copies it`);
  await page.keyboard.press("Escape");
  check(!(await dialogState(page)).open, `${width}: Escape closes About`);
  equal(await page.evaluate(() => document.activeElement.id), "Button2", `${width}: the focus is back on the button`);

  // A megabyte pasted into a box is kept whole (how long it takes is a figure of bench.mjs: the
  // browser's own text box lays it all out); the failure box it then gives fits the screen, shows
  // both ends of the text and copies all of it.
  const big = "7".repeat(1 << 20);
  await page.evaluate((text) => navigator.clipboard.writeText(text), big);
  await page.click("#Edit1");
  await page.keyboard.press("Control+v");
  await page.waitForFunction((n) => document.getElementById("Edit1").value.length === n, big.length, { timeout: 60000 });
  equal(await page.evaluate(() => document.getElementById("Edit1").value) === big, true, `${width}: a megabyte pasted is kept whole`);
  await clickHandled(page, "#Button1");
  d = await dialogState(page);
  check(d.open && d.role === "alertdialog", `${width}: the failure box is open`);
  const text = notAnInteger(big);
  const lines = d.text.split("\n");
  check(lines.length > 3 && text.startsWith(lines[0]) && text.endsWith(lines[lines.length - 1]) && lines.includes("…"),
        `${width}: the failure box shows both ends of a long text (${lines.length} lines)`);
  const box = await page.evaluate(() => {
    const r = document.getElementById("dialog").getBoundingClientRect();
    return [r.left, r.top, r.right, r.bottom];
  });
  check(box[0] >= 0 && box[1] >= 0 && box[2] <= width && box[3] <= height, `${width}: the failure box fits the screen ${JSON.stringify(box)}`);
  await page.evaluate(() => navigator.clipboard.writeText(""));
  await page.keyboard.press("Control+c");
  const copied = await clipboard(page);
  equal(copied.length, about.copied.replace(about.message, text).length, `${width}: Ctrl+C copies the whole failure text`);
  check(copied === about.copied.replace(about.message, text), `${width}: the copy is the caption, the text and the button`);
  // The failure box stands for the system's message box, which copies on Ctrl+Insert too.
  await page.evaluate(() => navigator.clipboard.writeText("untouched"));
  await page.keyboard.press("Control+Shift+KeyC");
  equal(await clipboard(page), "untouched", `${width}: Ctrl+Shift+C in the failure box copies nothing`);
  await page.keyboard.press("Control+Insert");
  check(await clipboard(page) === about.copied.replace(about.message, text), `${width}: Ctrl+Insert copies the whole failure text`);
  await axe(page, "failure box", width);
  await page.keyboard.press("Enter");
  check(!(await dialogState(page)).open, `${width}: Enter closes the failure box`);
}

async function noHorizontalScroll(page) {
  return page.evaluate(() => document.documentElement.scrollWidth <= document.documentElement.clientWidth);
}

if (!only || only === "desktop") {
  const { context, close } = await browser({ width: 1280, height: 800 });
  const page = await open(context, server.url);
  // Every control at its designed box (the text boxes and the diameter box at the height the font
  // gives them), with its designed text.
  const placed = await page.evaluate(() => {
    const origin = document.getElementById("Form1").getBoundingClientRect();
    const seen = {};
    for (const element of document.querySelectorAll("#Form1 > .control")) {
      const r = element.getBoundingClientRect();
      const input = element.matches("input") ? element : element.querySelector("input");
      seen[element.id.replace(/-box$/, "")] = {
        rect: [r.left - origin.left, r.top - origin.top, r.width, r.height],
        text: input ? input.value : element.textContent,
        // The width the text itself takes, measured apart from the page's own measure.
        ink: (() => {
          const range = document.createRange();
          range.selectNodeContents(element);
          return range.getBoundingClientRect().width;
        })(),
      };
    }
    return seen;
  });
  for (const control of description.controls) {
    const got = placed[control.name];
    if (!check(!!got, `${control.name} is in the page`)) continue;
    if (control.kind === "Label") continue;  // results are fitted to their text, tested with the scenarios
    const expected = [...control.rect];
    if (control.kind === "Edit" || control.kind === "ComboBox") expected[3] = 21;
    if (control.kind === "StaticText" && control.name !== description.massPerMetre) {
      // A caption sizes itself: never narrower than designed, and wide enough for its text.
      check(got.rect[2] >= got.ink, `${control.name} holds its text (${got.rect[2]} for ${got.ink})`);
      if (got.rect[2] > expected[2]) expected[2] = Math.ceil(got.ink);
    }
    equal(got.rect, expected, `${control.name} at its designed box`);
    if (control.kind !== "Shape") equal(got.text, control.text, `${control.name} reads its designed text`);
  }
  equal(await page.evaluate((name) => document.getElementById(name).maxLength, description.diameterBox),
        description.diameterTextLimit, "the diameter box holds at most its limit");
  // A caption or unit reaching over a box never hides the box's border: its right edge is the box's.
  const boxes = description.controls.filter((c) => c.kind === "Edit" || c.kind === "ComboBox").map((c) => c.name);
  const covered = await page.evaluate((names) => names.filter((name) => {
    const box = document.getElementById(`${name}-box`) || document.getElementById(name);
    const r = box.getBoundingClientRect();
    return !box.contains(document.elementFromPoint(r.right - 1, r.top + r.height / 2));
  }), boxes);
  equal(covered, [], "every text box's and the diameter box's right border lies above its unit");
  // Each side of the frame is one border as high as its box, which forced colours keep.
  const frame = await page.evaluate(() => ["Shape1", "Shape2", "Shape3", "Shape4"].map((n) => {
    const e = document.getElementById(n), style = getComputedStyle(e);
    return style.borderTopWidth === `${e.getBoundingClientRect().height}px` ? style.borderTopColor : style.borderTopWidth;
  }));
  equal(frame, Array(4).fill("rgb(255, 0, 0)"), "the red frame");
  const font = await page.evaluate(() => ({
    family: getComputedStyle(document.getElementById("Edit1")).fontFamily,
    size: getComputedStyle(document.getElementById("Edit1")).fontSize,
    loaded: document.fonts.check('11px "DejaVu Sans Condensed"'),
  }));
  check(font.family.startsWith('"DejaVu Sans Condensed"') && font.size === "11px" && font.loaded,
        `the window's font is DejaVu Sans Condensed at 11 px (${JSON.stringify(font)})`);
  const first = await page.evaluate(() => {
    const e = document.activeElement;
    return [e.id, e.selectionStart, e.selectionEnd, e.value.length];
  });
  equal(first, [description.tabOrder[0], 0, first[3], first[3]], "the first focus, its whole text selected");
  equal(await tabOrder(page), description.tabOrder, "the tab order");
  check(await noHorizontalScroll(page), "1280: no horizontal scrollbar");
  await axe(page, "start", 1280);
  await page.click("#ComboBox1-box .arrow");
  await axe(page, "list open", 1280);
  await page.keyboard.press("Escape");
  await workedExample(page);
  equal(await results(page), worked.results, "1280: the worked example");
  // The announcement is made a moment after the press, so that the same words said twice are heard twice.
  const announcedAll = (expected) => {
    const text = document.getElementById("announcer").textContent;
    return expected.every((r) => text.includes(r));
  };
  const heard = await page.waitForFunction(announcedAll, worked.results, { timeout: 30000 }).then(() => true, () => false);
  const announced = await page.evaluate(() => document.getElementById("announcer").textContent);
  check(heard, `1280: the results are announced (${announced})`);
  // A result can be selected and copied.
  await page.dblclick("#Label4");
  await page.keyboard.press("Control+c");
  equal(await page.evaluate(() => navigator.clipboard.readText()), worked.results[3], "a result selected and copied");
  await axe(page, "results shown", 1280);
  if (screenshots) await page.screenshot({ path: `${screenshots}/window-1280.png`, clip: await page.evaluate(() => {
    const r = document.querySelector("main").getBoundingClientRect();
    return { x: 0, y: 0, width: Math.ceil(r.right + 8), height: Math.ceil(r.bottom + 8) };
  }) });
  await dialogs(page, 1280, 800);
  equal(page.errors, [], "1280: no script error");
  await close();
}

if (!only || only === "phone") {
  const { context, close } = await browser({ width: 360, height: 640 });
  const page = await open(context, server.url);
  check(await noHorizontalScroll(page), "360: no horizontal scrollbar");
  const layout = await page.evaluate(() => {
    const out = { offscreen: [], small: [], tiny: [] };
    for (const e of document.querySelectorAll("#Form1 > .control, h1, #Form1 input, #Form1 button")) {
      const style = getComputedStyle(e);
      if (style.display === "none") continue;
      const r = e.getBoundingClientRect();
      if (r.left < 0 || r.right > document.documentElement.clientWidth) out.offscreen.push(e.id || e.tagName);
      if (parseFloat(style.fontSize) < 16 && e.textContent + (e.value || "") !== "") out.small.push(`${e.id} ${style.fontSize}`);
      if (e.matches("input, button") && (r.width < 24 || r.height < 24)) out.tiny.push(`${e.id || e.className} ${r.width}x${r.height}`);
    }
    return out;
  });
  equal(layout.offscreen, [], "360: nothing off-screen");
  equal(layout.small, [], "360: no text under 16 px");
  equal(layout.tiny, [], "360: every target at least 24 px");
  equal(await tabOrder(page), description.tabOrder, "360: the tab order");
  await axe(page, "start", 360);
  await page.click("#ComboBox1-box .arrow");
  const rows = await page.evaluate(() => [...document.querySelectorAll("#ComboBox1-list li")].map((li) => li.getBoundingClientRect().height));
  check(rows.every((h) => h >= 24), "360: every row of the list at least 24 px high");
  await axe(page, "list open", 360);
  await page.keyboard.press("Escape");
  await workedExample(page);
  equal(await results(page), worked.results, "360: the worked example");
  check(await noHorizontalScroll(page), "360: no horizontal scrollbar with results");
  await axe(page, "results shown", 360);
  if (screenshots) await page.screenshot({ path: `${screenshots}/window-360.png`, fullPage: true });
  await dialogs(page, 360, 640);
  equal(page.errors, [], "360: no script error");
  await close();
}

if (!only || only === "offline") {
  const { context, close } = await browser({ width: 1280, height: 800 });
  const everything = [];
  context.on("request", (r) => everything.push(r.url()));
  const page = await open(context, server.url);
  const kept = await page.waitForFunction(() => navigator.serviceWorker && navigator.serviceWorker.controller !== null,
                                         null, { timeout: 30000 }).then(() => true, () => false);
  check(kept, "a service worker keeps the page");
  // Once loaded, working the window asks nothing of the network.
  const asked = [];
  page.on("request", (r) => asked.push(r.url()));
  await workedExample(page);
  await page.click("#Button2");
  await page.keyboard.press("Enter");
  equal(asked, [], "after loading, the page asks for nothing");
  equal(everything.filter((url) => !url.startsWith(server.url)), [], "nothing asked of any server but the page's own");
  check(server.requests.includes("/rebarcalc.wasm"), "the program came from the page's server");
  // The network cut: the server gone and the browser offline.
  await server.close();
  await context.setOffline(true);
  const reloaded = await page.reload().then(() => page.waitForSelector("html.running", { timeout: 30000 }))
    .then(() => true, (e) => { console.log(String(e).split("\n")[0]); return false; });
  if (check(reloaded, "offline, the page reloads")) {
    await workedExample(page);
    equal(await results(page), worked.results, "offline, a reload still gives the worked example");
    equal((await diameterState(page)).massPerMetre, worked.massPerMetre, "offline: the mass per metre");
  }
  await close();
}

if (only !== "offline") await server.close();
finish();
