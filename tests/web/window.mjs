// Reading the window back and working it as a user does, for the browser tests.

export const diameter = "#ComboBox1";

// The centre of a control, for a mouse click there.
export async function clickControl(page, name) {
  await page.click(`#${name}`);
}

// Clicks `selector` and returns once the page has handled the click and whatever it queued then:
// a listener on the window, which a click reaches last, counts each click a task after it.
export async function clickHandled(page, selector) {
  const before = await page.evaluate(() => {
    if (window.testClicksHandled === undefined) {
      window.testClicksHandled = 0;
      window.addEventListener("click", () => setTimeout(() => { window.testClicksHandled += 1; }, 0));
    }
    return window.testClicksHandled;
  });
  await page.click(selector);
  await page.waitForFunction((n) => window.testClicksHandled > n, before, { timeout: 30000 });
}

export async function dialogOpen(page) {
  return page.evaluate(() => document.getElementById("dialog").open);
}

export async function dialogState(page) {
  return page.evaluate(() => {
    const d = document.getElementById("dialog");
    return { open: d.open, role: d.getAttribute("role"), text: d.querySelector(".message").textContent,
             title: d.querySelector(".title").textContent };
  });
}

export async function diameterState(page) {
  return page.evaluate(() => {
    const input = document.getElementById("ComboBox1");
    const selected = [...document.querySelectorAll("#ComboBox1-list [role=option]")]
      .findIndex((o) => o.getAttribute("aria-selected") === "true");
    return {
      text: input.value,
      row: selected,
      selectionStart: input.selectionStart,
      selectionLength: input.selectionEnd - input.selectionStart,
      open: input.getAttribute("aria-expanded") === "true",
      massPerMetre: document.getElementById("StaticText21").textContent,
    };
  });
}

// The results as a screen reader reads them: whole, also where the label shows them cut.
export async function results(page) {
  return page.evaluate(() => [1, 2, 3, 4, 5, 6, 7, 8].map((n) => {
    const label = document.getElementById(`Label${n}`);
    return label.getAttribute("aria-label") || label.textContent;
  }));
}

// Picks a row as a mouse user does: the list opened by its arrow, the row clicked.
export async function pick(page, row) {
  await page.click("#ComboBox1-box .arrow");
  await page.click(`#ComboBox1-list [role=option] >> text="${row}"`);
}

// Works a scenario's steps with the mouse and keys: a box clicked (which empties it) and typed
// into, a row of the diameter list picked, a button clicked and its click handled. `rows` are the
// list's texts.
export async function typeSteps(page, steps, rows) {
  for (const s of steps) {
    if (s.action === "Enter") {
      await page.click(`#${s.control}`);
      await page.keyboard.type(s.text);
    } else if (s.action === "Pick") {
      await page.click("#ComboBox1-box .arrow");
      await page.click(`#ComboBox1-row-${rows.indexOf(s.text)}`);
    } else if (s.action === "Press") {
      await clickHandled(page, `#${s.control}`);
    }
  }
}
