// Texts a box can hold that a keyboard rarely types, committed into the page as an input method or
// a paste commits them (insertText), reach the calculation whole or fail as the desktop programs do:
//   node texts.mjs --site DIR --table FILE --description FILE
import { readFileSync } from "node:fs";
import { argument, browser, check, equal, finish, open, serve } from "./harness.mjs";
import { dialogState, diameterState, results, typeSteps } from "./window.mjs";

const table = JSON.parse(readFileSync(argument("table"), "utf8"));
const description = JSON.parse(readFileSync(argument("description"), "utf8"));
const worked = table.scenarios[0];
const notAnInteger = table.scenarios.find((s) => s.name === "letters").failures[0];
const server = await serve(argument("site"));
const { context, close } = await browser();
const page = await open(context, server.url);

async function commit(box, text) {
  await page.click(`#${box}`);
  await page.keyboard.insertText(text);
}

// Each text in the first box, the rest of the worked example as typed: the failure box quotes the
// text as the calculation got it, and the results shown before stay.
await typeSteps(page, worked.steps, table.rows);
for (const [name, text, quoted] of [
  ["a NUL inside", "6000\u00009", "6000\u00009"],
  ["a NUL first", "\u00006000", "\u00006000"],
  // UTF-8 has no lone surrogate: it becomes U+FFFD, as the desktops' conversions make it, and the
  // digit after it stays.
  ["a lone surrogate", "\uD8005", "\uFFFD5"],
  ["a combining mark", "6\u0304000", "6\u0304000"],
  ["the Unicode minus", "\u22126000", "\u22126000"],
]) {
  await commit("Edit1", text);
  await page.click("#Button1");
  const d = await page.waitForSelector("#dialog[open]", { timeout: 10000 }).then(() => dialogState(page), () => null);
  check(d !== null, `${name}: the failure box opens`);
  if (d) equal(d.text.replace(/\n/g, ""), notAnInteger.replace("'abc'", `'${quoted}'`), `${name}: the text quoted whole`);
  await page.keyboard.press("Escape");
  equal(await results(page), worked.results, `${name}: the results shown before stay`);
}

// A text far longer than the diameter box takes, committed at once: the box keeps its limit, and the
// window goes on working.
await commit("ComboBox1", "1".repeat(1400000));
equal((await diameterState(page)).text.length, description.diameterTextLimit, "a long committed text: the box keeps its limit");
await typeSteps(page, worked.steps, table.rows);
equal(await results(page), worked.results, "after a long committed text: the worked example");
equal((await diameterState(page)).massPerMetre, worked.massPerMetre, "after a long committed text: the mass per metre");
equal(page.errors, [], "no script error");
await close();
await server.close();
finish();
