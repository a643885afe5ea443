// Writes the page's index.html from TEMPLATE with the window in it as HTML (the generator's, run
// under this node), its boxes in a <style> that the Content-Security-Policy allows by its digest
// alone, so the page allows no other inline style.
//
//   node write-index.mjs TEMPLATE GENERATOR FONT FAMILY OUT
import { execFileSync } from "node:child_process";
import { createHash } from "node:crypto";
import { readFileSync, writeFileSync } from "node:fs";

const [template, generator, font, family, out] = process.argv.slice(2);
const run = (mode) => execFileSync(process.execPath, [generator, font, family, mode], { encoding: "utf8" });
const style = run("css");
const window = run("html");
// The digest is of the element's whole text: from after <style> to before </style>.
const styleText = `\n${style}`;
const hash = `sha256-${createHash("sha256").update(styleText, "utf8").digest("base64")}`;
const page = readFileSync(template, "utf8");
for (const mark of ["@WINDOW_STYLE_HASH@", "@WINDOW_STYLE@", "@WINDOW@"])
  if (page.split(mark).length !== 2) throw new Error(`${template}: ${mark} must occur once`);
const filled = page.replace("@WINDOW_STYLE_HASH@", () => hash).replace("@WINDOW_STYLE@", () => style)
  .replace("@WINDOW@", () => window);
writeFileSync(out, filled);
