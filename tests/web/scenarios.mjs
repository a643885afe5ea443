// The shared scenario table (tests/scenarios/, dumped by dump_scenarios) played in the page, every
// row, with real key presses and mouse clicks: node scenarios.mjs --site DIR --table FILE [--locale L]
import { readFileSync } from "node:fs";
import { argument, browser, check, equal, finish, open, serve } from "./harness.mjs";
import { clickHandled, diameter, diameterState, dialogState, results } from "./window.mjs";

const table = JSON.parse(readFileSync(argument("table"), "utf8"));
const locale = argument("locale", "en-US");
const only = argument("only", "");
const server = await serve(argument("site"));
const { context, close } = await browser({ locale });

// The decimal separator the page must use under this language, as the browser words numbers.
const separator = new Intl.NumberFormat(locale).formatToParts(1.5).find((p) => p.type === "decimal").value;
const localized = (number) => number.replaceAll(".", separator);

async function pick(page, text) {
  await page.click("#ComboBox1-box .arrow");
  await page.click(`#ComboBox1-row-${table.rows.indexOf(text)}`);
}

// Dismisses whatever dialog a press opened, noting its text (and, for the message dialog, what
// Ctrl+C in it copies); the press has been handled whole by then (clickHandled).
async function afterPress(page, seen) {
  const dialog = await dialogState(page);
  if (!dialog.open) return;
  if (dialog.role === "alertdialog") {
    seen.failures.push(dialog.text);
  } else {
    seen.message = dialog.text;
    await page.evaluate(() => navigator.clipboard.writeText(""));
    await page.keyboard.press("Control+c");
    seen.copied = await page.evaluate(() => navigator.clipboard.readText());
  }
  await page.keyboard.press("Enter");
  check(!(await dialogState(page)).open, "Enter closes the dialog");
}

async function step(page, s, seen) {
  switch (s.action) {
    case "Enter":
      await page.click(`#${s.control}`);
      await page.keyboard.type(s.text);
      break;
    case "Click": await page.click(`#${s.control}`); break;
    case "Press":
      await clickHandled(page, `#${s.control}`);
      await afterPress(page, seen);
      break;
    case "Pick": await pick(page, s.text); break;
    case "FocusDiameter": await page.click(diameter, { position: { x: 8, y: 8 } }); break;
    case "SelectAll":
      await page.keyboard.press("Home");
      await page.keyboard.press("Shift+End");
      break;
    case "End": await page.keyboard.press("End"); break;
    case "TypeDiameter": await page.keyboard.type(s.text); break;
    case "Backspace": await page.keyboard.press("Backspace"); break;
    case "OpenList": await page.keyboard.press("F4"); break;
    case "CloseList": await page.keyboard.press("Enter"); break;
    case "OpenListAltDown": await page.keyboard.press("Alt+ArrowDown"); break;
    case "ListDown": await page.keyboard.press("ArrowDown"); break;
    case "CloseListAltUp": await page.keyboard.press("Alt+ArrowUp"); break;
    case "CloseListEscape": await page.keyboard.press("Escape"); break;
    default: throw new Error(`no such action ${s.action}`);
  }
}

for (const scenario of table.scenarios) {
  if (only && !scenario.name.includes(only)) continue;
  const page = await open(context, server.url);
  const seen = { failures: [], message: "", copied: "" };
  let n = 0;
  for (const s of scenario.steps) {
    n += 1;
    await step(page, s, seen);
    if (!s.then) continue;
    const box = await diameterState(page);
    const where = `${scenario.name}, step ${n} (${s.action} ${s.text})`;
    equal(box.text, s.then.text, `${where}: the diameter box's text`);
    if (!s.then.anyRow) equal(box.row, s.then.row, `${where}: the selected row`);
    equal(box.massPerMetre, localized(s.then.massPerMetre), `${where}: the mass per metre`);
    if (s.then.selectionStart >= 0)
      equal([box.selectionStart, box.selectionLength], [s.then.selectionStart, s.then.selectionLength], `${where}: the selection`);
  }
  equal(await results(page), scenario.results.map(localized), `${scenario.name}: the results`);
  equal((await diameterState(page)).massPerMetre, localized(scenario.massPerMetre), `${scenario.name}: the mass per metre`);
  equal(seen.failures, scenario.failures, `${scenario.name}: the failure boxes`);
  equal(seen.message, scenario.message.replaceAll("\r\n", "\n"), `${scenario.name}: the message dialog`);
  equal(seen.copied, scenario.copied, `${scenario.name}: what Ctrl+C copies`);
  equal(page.errors, [], `${scenario.name}: no script error`);
  await page.close();
}

await close();
await server.close();
finish();
