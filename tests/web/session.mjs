// The tab loaded again, as a phone does when the user comes back to a tab it dropped:
//   node session.mjs --site DIR --table FILE
// the three lengths and the diameter are back, with the mass per metre, and the results are the
// window's starting ones until «Посчитать» is pressed again; a new tab starts empty; a store
// holding anything else (another build's, or edited by hand) starts the window as designed.
import { readFileSync } from "node:fs";
import { argument, browser, equal, finish, open, serve } from "./harness.mjs";
import { diameterState, results, typeSteps } from "./window.mjs";

const table = JSON.parse(readFileSync(argument("table"), "utf8"));
const worked = table.scenarios[0];
const server = await serve(argument("site"));
const { context, close } = await browser();
const texts = (page) => page.evaluate(() => ["Edit1", "Edit2", "Edit3", "ComboBox1"].map((n) => document.getElementById(n).value));

const page = await open(context, server.url);
const designed = { texts: await texts(page), results: await results(page), diameter: await diameterState(page) };
// Everything typed, the diameter picked, and «Посчитать» not pressed again after the last change.
await typeSteps(page, worked.steps, table.rows);
equal(await results(page), worked.results, "the worked example");
await page.click("#Edit2");
await page.keyboard.type("3250");
const typed = await texts(page);
equal(typed, ["6000", "3250", "200", "12"], "the texts typed");

await page.reload();
await page.waitForSelector("html.running");
equal(await texts(page), typed, "loaded again: the texts are back");
const diameter = await diameterState(page);
equal([diameter.row, diameter.massPerMetre], [table.rows.indexOf("12"), worked.massPerMetre], "loaded again: the row and its mass per metre");
equal(await results(page), designed.results, "loaded again: no result is shown as if computed");
await page.click("#Button1");
equal((await results(page))[0], "16.25", "loaded again: «Посчитать» computes with the texts kept");

const other = await open(context, server.url);
equal(await texts(other), designed.texts, "a new tab starts empty");
equal((await diameterState(other)).massPerMetre, designed.diameter.massPerMetre, "a new tab: no mass per metre");

equal([...page.errors, ...other.errors], [], "no script error");

// The store is set from another address of the site, which the window's own keeping never
// overwrites.
for (const [stored, expected, what] of [
  ['{"texts":["1","2"],"row":3}', designed.texts, "too few texts"],
  ['{"texts":["1","2","3","4"],"row":99}', ["1", "2", "3", "4"], "a row the list lacks"],
  ["not JSON", designed.texts, "not JSON"],
]) {
  await other.goto(`${server.url}manifest.webmanifest`);
  await other.evaluate((s) => sessionStorage.setItem("rebarcalc.texts", s), stored);
  await other.goto(server.url);
  await other.waitForSelector("html.running");
  equal([await texts(other), (await diameterState(other)).row], [expected, -1], `a store with ${what}`);
}
await close();
await server.close();
finish();
