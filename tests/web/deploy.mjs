// A returning user across a deploy, on a static host under a folder of its own:
//   node deploy.mjs --site DIR --writer write-worker.sh --template sw.js.in --table FILE --only MODE
// A second build is made from the built site (its page and module changed, its worker written
// anew) and deployed over the first while the user comes back:
// - whole: every file at once; the page says a new build is ready, and its button loads it;
// - halves: the new worker, page and script first, the old module still there (any upload is so
//   for a while), then the rest;
// - max-age: every file sent with Cache-Control: max-age=600, so the browser's cache holds the
//   first build's files when the second's worker asks for them;
// - plain-http: a host that is no secure context (no worker, no crypto.subtle): the page works.
// On every load the page works and runs one build, never a mix; the new build is in use within
// three loads of the completed deploy; a first visit downloads each file once.
import { copyFileSync, cpSync, mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { createHash } from "node:crypto";
import { execFileSync } from "node:child_process";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { argument, browser, check, equal, finish, serve } from "./harness.mjs";
import { results, typeSteps } from "./window.mjs";

const site = argument("site");
const table = JSON.parse(readFileSync(argument("table"), "utf8"));
const only = argument("only", "");
const worked = table.scenarios[0];
const work = mkdtempSync(join(tmpdir(), "rebarcalc-deploy-"));

// The second build: another page script (which marks the page it runs), another module (a custom
// section appended, which the engine ignores), and their worker.
const second = join(work, "second");
cpSync(site, second, { recursive: true });
writeFileSync(join(second, "page.js"), readFileSync(join(site, "page.js"), "utf8") +
              '\ndocument.documentElement.dataset.build = "second";\n');
const name = Buffer.from("build");
const payload = Buffer.from("second");
writeFileSync(join(second, "rebarcalc.wasm"), Buffer.concat([
  readFileSync(join(site, "rebarcalc.wasm")),
  Buffer.from([0, 1 + name.length + payload.length, name.length]), name, payload]));
execFileSync(argument("writer"), [second, argument("template")]);

const files = readdirSync(site, { recursive: true, withFileTypes: true })
  .filter((e) => e.isFile() && e.name !== "sw.js")
  .map((e) => join(e.parentPath ?? e.path, e.name).slice(site.length + 1));
const digests = (root) => Object.fromEntries(files.map((f) => [f, createHash("sha256").update(readFileSync(join(root, f))).digest("base64")]));
const builds = { first: digests(site), second: digests(second) };

// Which build the loaded page runs: its script's own mark, and every file the worker would hand
// it now; "mixed" when they are not all of one build.
async function inUse(page) {
  const { mark, served } = await page.evaluate(async (list) => {
    const served = {};
    for (const f of list) {
      const body = await (await fetch(f)).arrayBuffer();
      const digest = new Uint8Array(await crypto.subtle.digest("SHA-256", body));
      served[f] = btoa(String.fromCharCode(...digest));
    }
    return { mark: document.documentElement.dataset.build || "first", served };
  }, files);
  const build = Object.keys(builds).find((b) => files.every((f) => served[f] === builds[b][f]));
  return build === mark ? build : `mixed (the page runs the ${mark} build's script)`;
}

// A load as the user sees it: the window takes typing, and the worked example gives its results.
async function load(page, what) {
  const ready = await page.waitForSelector("html.running", { timeout: 30000 }).then(() => true, () => false);
  if (!check(ready, `${what}: the page loads`)) return null;
  await typeSteps(page, worked.steps, table.rows);
  equal(await results(page), worked.results, `${what}: the worked example`);
  return inUse(page);
}

// What a browser does on each load, finished before the next: it asks the host for the worker
// again and, when it has changed, installs it (or fails to).
async function settle(page) {
  await page.evaluate(async () => {
    const registration = await navigator.serviceWorker.getRegistration();
    await registration.update().catch(() => {});
    while (registration.installing) await new Promise((resolve) => setTimeout(resolve, 50));
  });
}

const deploy = (dir, names) => { for (const f of names) copyFileSync(join(second, f), join(dir, f)); };
const notice = (page) => page.waitForSelector("#update", { timeout: 30000 }).then(() => true, () => false);

async function returningUser(mode) {
  const dir = join(work, mode);
  cpSync(site, dir, { recursive: true });
  const server = await serve(dir, { prefix: "/office/", headers: mode === "max-age" ? { "Cache-Control": "max-age=600" } : {} });
  const { context, close } = await browser();
  const page = await context.newPage();
  const errors = [];
  page.on("pageerror", (e) => errors.push(String(e)));
  await page.goto(server.url);
  equal(await load(page, `${mode}, first visit`), "first", `${mode}, first visit: the first build`);
  const kept = await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 30000 })
    .then(() => true, () => false);
  check(kept, `${mode}: a worker keeps the page`);
  if (mode !== "max-age") {
    // The page's folder is its index.html. The tab's icon is the browser's own request, which no
    // worker sees, and which it may make only after the worker has stored the icon.
    const asked = server.requests.map((p) => p.replace(/\/$/, "/index.html")).filter((p) => !p.endsWith("/icon.svg"));
    const twice = [...new Set(asked)].filter((p) => asked.filter((q) => q === p).length > 1);
    equal(twice, [], `${mode}: the first visit downloads each file once`);
  }

  if (mode === "halves") {
    deploy(dir, ["sw.js", "page.js", "rebarcalc.js"]);
    for (let n = 1; n <= 3; ++n) {
      await page.reload();
      equal(await load(page, `halves, load ${n} of the half deploy`), "first", `halves, load ${n} of the half deploy: the first build whole`);
      await settle(page);
    }
  }
  deploy(dir, files.concat("sw.js"));
  const seen = [];
  for (let n = 1; n <= 3 && seen.at(-1) !== "second"; ++n) {
    await page.reload();
    const build = await load(page, `${mode}, load ${n} after the deploy`);
    seen.push(build);
    check(build === "first" || build === "second", `${mode}, load ${n} after the deploy: one build (${build})`);
    await settle(page);
    if (build === "first" && check(await notice(page), `${mode}, load ${n}: the page says a new build is ready`)) {
      equal(await page.textContent("#update"), "Загружена новая версия программы. Обновить", `${mode}: the notice`);
      // The results on screen stay until the user asks for the new build.
      equal(await page.textContent("#Label1"), worked.results[0], `${mode}: the results stay under the notice`);
      if (mode === "whole") {
        await page.click("#update button");
        const build = await load(page, "whole, after the notice's button");
        seen.push(build);
      }
    }
  }
  equal(seen.at(-1), "second", `${mode}: the new build in use within three loads (${seen.join(", ")})`);
  equal(errors, [], `${mode}: no script error`);
  await close();
  await server.close();
}

// An office host over plain http: no secure context, so no worker and no crypto.subtle.
async function plainHttp() {
  const server = await serve(site, { prefix: "/office/" });
  const { context, close } = await browser({ extraArgs: ["--host-resolver-rules=MAP office.test 127.0.0.1"] });
  const page = await context.newPage();
  const errors = [];
  page.on("pageerror", (e) => errors.push(String(e)));
  await page.goto(`http://office.test:${server.port}/office/`);
  equal(await page.evaluate(() => window.isSecureContext), false, "plain http: not a secure context");
  const ready = await page.waitForSelector("html.running", { timeout: 30000 }).then(() => true, () => false);
  if (check(ready, "plain http: the page loads")) {
    await typeSteps(page, worked.steps, table.rows);
    equal(await results(page), worked.results, "plain http: the worked example");
  }
  equal(errors, [], "plain http: no script error");
  await close();
  await server.close();
}

try {
  for (const mode of ["whole", "halves", "max-age"]) if (!only || only === mode) await returningUser(mode);
  if (!only || only === "plain-http") await plainHttp();
} finally {
  rmSync(work, { recursive: true, force: true });
}
finish();
