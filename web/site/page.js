// The page's side of the window: creates, reads and changes the elements at the request of the
// view compiled from web/WebView.cpp, and hands the page's events to it. It decides nothing about
// the window: positions, texts, completion, results and what is announced all come from there.
"use strict";

(() => {
  const byId = (id) => document.getElementById(id);
  const form = () => byId("Form1");
  const canvas = document.createElement("canvas").getContext("2d");
  let font = null;  // the window's family and pixel size, given by setFont before anything is measured
  const boxes = new Map();  // every control's box in the window's pixels, as the view last placed it
  let rows = [];
  const results = new Map();  // each result's whole text, which its label may show cut
  let lines = [];          // the dialog's text broken into lines (wrapLines)
  let clipboardText = "";  // what copying in the open dialog puts on the clipboard
  let focusBeforeDialog = null;
  let pointerFocus = false;

  const call = (name, ...args) => Module.ccall(name, "number", args.map((a) => typeof a === "number" ? "number" : "string"), args);

  // Whether the family draws text, told apart from the generic fallbacks it would otherwise get.
  function present(family) {
    const probe = "0Иlmw@";
    for (const generic of ["monospace", "serif"]) {
      canvas.font = `32px ${generic}`;
      const fallback = canvas.measureText(probe).width;
      canvas.font = `32px "${family}", ${generic}`;
      if (canvas.measureText(probe).width !== fallback) return true;
    }
    return false;
  }

  const fontCss = (family, pixels) => `${pixels}px ${family ? `"${family}", ` : ""}sans-serif`;

  function decimalSeparator() {
    try {
      const part = new Intl.NumberFormat(navigator.language).formatToParts(1.5).find((p) => p.type === "decimal");
      return part ? part.value : ".";
    } catch (e) {
      return ".";
    }
  }

  function readingRightToLeft() {
    try {
      const locale = new Intl.Locale(navigator.language);
      const info = locale.textInfo || (locale.getTextInfo && locale.getTextInfo());
      return !!info && info.direction === "rtl";
    } catch (e) {
      return false;
    }
  }

  function place(element, r) {
    element.style.left = `${r[0]}px`;
    element.style.top = `${r[1]}px`;
    element.style.width = `${r[2]}px`;
    element.style.height = `${r[3]}px`;
  }

  function textField(name, text) {
    const input = document.createElement("input");
    input.type = "text";
    input.id = name;
    input.value = text;
    input.autocomplete = "off";
    input.spellcheck = false;
    input.setAttribute("autocapitalize", "off");
    input.setAttribute("autocorrect", "off");
    return input;
  }

  function comboBox(name, text) {
    const box = document.createElement("div");
    box.className = "combo";
    const input = textField(name, text);
    input.setAttribute("role", "combobox");
    input.setAttribute("aria-autocomplete", "inline");
    input.setAttribute("aria-expanded", "false");
    input.setAttribute("aria-controls", `${name}-list`);
    const arrow = document.createElement("button");
    arrow.type = "button";
    arrow.className = "arrow";
    arrow.tabIndex = -1;
    arrow.setAttribute("aria-hidden", "true");
    const list = document.createElement("ul");
    list.id = `${name}-list`;
    list.setAttribute("role", "listbox");
    list.hidden = true;
    box.append(input, arrow, list);

    input.addEventListener("keydown", (e) => {
      if (e.isComposing) return;
      const text = [...e.key].length === 1 ? e.key : "";
      if (call("rc_diameter_key", e.key, text, +e.ctrlKey, +e.altKey, +e.shiftKey, +e.metaKey)) e.preventDefault();
    });
    // Typed text arrives here from every keyboard, the phones' on-screen ones included.
    input.addEventListener("beforeinput", (e) => {
      if (e.isComposing) return;
      let taken = 0;
      if (e.inputType === "insertText" && e.data) taken = call("rc_diameter_typed", e.data);
      else if (e.inputType === "deleteContentBackward") taken = call("rc_diameter_key", "Backspace", "", 0, 0, 0, 0);
      if (taken) e.preventDefault();
    });
    input.addEventListener("input", () => call("rc_diameter_edited"));
    input.addEventListener("blur", () => call("rc_diameter_close"));
    // The list and its arrow never take the focus from the text.
    for (const part of [arrow, list]) part.addEventListener("mousedown", (e) => e.preventDefault());
    arrow.addEventListener("click", () => {
      input.focus();
      call("rc_diameter_toggle");
    });
    list.addEventListener("click", (e) => {
      const option = e.target.closest("[role=option]");
      if (option) call("rc_diameter_pick", Number(option.dataset.row));
    });
    return box;
  }

  window.RebarPage = {
    fontPresent(family) {
      return present(family);
    },

    // The height of "0" as the desktop toolkits measure it: the font's ascent and descent at that size.
    zeroHeight(family, pixels) {
      canvas.font = fontCss(family, pixels);
      const m = canvas.measureText("0");
      return Math.round(m.fontBoundingBoxAscent) + Math.round(m.fontBoundingBoxDescent);
    },

    setFont(family, pixels, textHeight, width, height) {
      font = { family, pixels };
      const window = form();
      window.style.setProperty("--window-font", fontCss(family, pixels));
      window.style.setProperty("--text-height", `${textHeight}px`);
      window.style.width = `${width}px`;
      window.style.height = `${height}px`;
      document.documentElement.style.setProperty("--font-family", family ? `"${family}", sans-serif` : "sans-serif");
    },

    addControl(name, kind, r, text, tabOrder, layer, fill, outline, outlineWidth, singleBorder, handCursor, value) {
      let element;
      switch (kind) {
        case "Edit":
          element = textField(name, text);
          element.addEventListener("pointerdown", () => { pointerFocus = true; });
          element.addEventListener("focus", () => {
            // Entering by keyboard selects the whole text, so that typing replaces it.
            if (!pointerFocus) element.select();
            pointerFocus = false;
          });
          element.addEventListener("click", () => call("rc_click", name));
          break;
        case "Button":
          element = document.createElement("button");
          element.type = "button";
          element.id = name;
          element.textContent = text;
          element.addEventListener("click", () => call("rc_click", name));
          break;
        case "ComboBox":
          element = comboBox(name, text);
          break;
        case "Shape":
          element = document.createElement("div");
          element.id = name;
          element.style.background = fill;
          // The outline is drawn inside the box, so that a rule 1 pixel wide shows only its outline.
          if (outline) element.style.boxShadow = `inset 0 0 0 ${outlineWidth}px ${outline}`;
          break;
        default:
          // Results and the mass per metre are values: <output>, read by its captions, not a live
          // region of its own (the announcement says it once).
          element = document.createElement(value ? "output" : "span");
          element.id = name;
          element.textContent = text;
          if (element.tagName === "OUTPUT") element.setAttribute("aria-live", "off");
      }
      const outer = element;
      if (kind === "ComboBox") outer.id = `${name}-box`;
      outer.classList.add("control", kind);
      if (singleBorder) outer.classList.add("bordered");
      if (handCursor) outer.classList.add("hand");
      outer.style.zIndex = String(layer);
      place(outer, r);
      boxes.set(name, r);
      if (readingRightToLeft() && (kind === "Label" || kind === "StaticText")) outer.dir = "rtl";
      form().append(outer);
    },

    // The reading order (and with it the focus order and the one-column layout): `names` in order.
    arrange(names) {
      const window = form();
      for (const name of names) {
        const element = byId(name);
        window.append(element.closest(".combo") || element);
      }
    },

    // An input is named by what the presenter calls it (its caption, or more where the caption
    // alone would not say what the box holds), and described by its unit.
    nameInput(control, name, unit) {
      const element = byId(control);
      element.setAttribute("aria-label", name);
      if (unit) element.setAttribute("aria-describedby", unit);
    },

    // A value is read by its own text, then described by the captions around it.
    describeValue(control, description) {
      const hidden = document.createElement("span");
      hidden.id = `${control}-description`;
      hidden.hidden = true;
      hidden.textContent = description;
      form().append(hidden);
      byId(control).setAttribute("aria-describedby", hidden.id);
    },

    // The diameter list's rows, and the most its text may hold.
    setRows(texts, textLimit) {
      rows = texts;
      byId("ComboBox1").maxLength = textLimit;
      const list = byId("ComboBox1-list");
      list.replaceChildren(...texts.map((text, row) => {
        const option = document.createElement("li");
        option.setAttribute("role", "option");
        option.id = `ComboBox1-row-${row}`;
        option.dataset.row = String(row);
        option.setAttribute("aria-selected", "false");
        option.textContent = text;
        return option;
      }));
      list.setAttribute("aria-labelledby", byId("ComboBox1").getAttribute("aria-labelledby") || "");
    },

    focus(control) {
      const element = byId(control);
      element.focus();
      if (element.select) element.select();
    },

    text(control) {
      const element = byId(control);
      return "value" in element && element.tagName === "INPUT" ? element.value : element.textContent;
    },

    setText(control, text) {
      const element = byId(control);
      if (element.classList.contains("Label")) results.set(control, text);
      if (element.tagName === "INPUT") element.value = text;
      else element.textContent = text;
    },

    box(control) {
      return boxes.get(control) || [0, 0, 0, 0];
    },

    // The room a text needs in the window's font, ink included.
    textWidth(text) {
      canvas.font = fontCss(font.family, font.pixels);
      const m = canvas.measureText(text);
      return Math.ceil(Math.max(m.width, m.actualBoundingBoxLeft + m.actualBoundingBoxRight));
    },

    rightToLeft: readingRightToLeft,

    // `shown` is the result as painted, cut where it does not fit; a screen reader still reads it whole.
    placeResult(label, r, shown) {
      const element = byId(label);
      place(element, r);
      boxes.set(label, r);
      element.textContent = shown;
      const whole = results.get(label);
      if (whole !== undefined && whole !== shown) element.setAttribute("aria-label", whole);
      else element.removeAttribute("aria-label");
    },

    announce(text) {
      // Emptied first, so that the same words said twice are announced twice.
      const region = byId("announcer");
      region.textContent = "";
      setTimeout(() => { region.textContent = text; }, 50);
    },

    // The dialog's text broken into lines no wider than its room, at spaces where it can and
    // anywhere in a word longer than a line. Widths add up character by character (measured once
    // each), so that a megabyte is broken in one pass.
    wrapLines(text) {
      const dialog = byId("dialog");
      const style = getComputedStyle(dialog.querySelector(".message"));
      canvas.font = `${style.fontSize} ${style.fontFamily}`;
      const room = RebarPage.dialogWidth();
      const widths = new Map();
      const width = (ch) => {
        let w = widths.get(ch);
        if (w === undefined) { w = canvas.measureText(ch).width; widths.set(ch, w); }
        return w;
      };
      lines = [];
      for (const paragraph of text.split(/\r\n|\n/)) {
        const chars = [...paragraph];
        let start = 0, used = 0, lastSpace = -1;
        for (let i = 0; i < chars.length; ++i) {
          const w = width(chars[i]);
          if (used + w > room && i > start) {
            const end = lastSpace > start ? lastSpace : i;
            lines.push(chars.slice(start, end).join("").trimEnd());
            start = lastSpace > start ? lastSpace + 1 : i;
            used = 0;
            for (let j = start; j <= i; ++j) used += width(chars[j]);
            lastSpace = -1;
            if (chars[i] === " ") lastSpace = i;
            continue;
          }
          used += w;
          if (chars[i] === " ") lastSpace = i;
        }
        lines.push(chars.slice(start).join("").trimEnd());
      }
      return lines.length;
    },

    // The dialog is at most half the screen wide and its text half the screen high, as on the
    // desktop; a narrow screen gives it the screen's width less a margin.
    dialogWidth() {
      // What the dialog's margins, padding and icon leave of a narrow screen.
      const narrow = Math.min(window.innerWidth - 100, 320);
      return Math.max(Math.floor(window.innerWidth / 2), narrow);
    },

    dialogRoom() {
      const style = getComputedStyle(byId("dialog").querySelector(".message"));
      const lineHeight = parseFloat(style.lineHeight) || parseFloat(style.fontSize) * 1.25;
      return Math.floor(window.innerHeight / 2 / lineHeight);
    },

    showDialog(failure, title, head, tail, leftOut, button, clipboard) {
      const dialog = byId("dialog");
      if (dialog.open) dialog.close();
      const shown = leftOut ? [...lines.slice(0, head), leftOut, ...lines.slice(lines.length - tail)] : lines;
      dialog.querySelector(".title").textContent = title;
      dialog.querySelector(".message").textContent = shown.join("\n");
      dialog.querySelector("button").textContent = button;
      dialog.classList.toggle("failure", failure);
      dialog.setAttribute("role", failure ? "alertdialog" : "dialog");
      clipboardText = clipboard;
      focusBeforeDialog = document.activeElement;
      dialog.showModal();
      dialog.querySelector("button").focus();
    },

    diameterState() {
      const input = byId("ComboBox1");
      return { start: input.selectionStart, end: input.selectionEnd, backward: input.selectionDirection === "backward" };
    },

    diameterApply(text, start, end, backward, row) {
      const input = byId("ComboBox1");
      if (input.value !== text) input.value = text;
      input.setSelectionRange(start, end, backward ? "backward" : "forward");
      for (const option of byId("ComboBox1-list").children)
        option.setAttribute("aria-selected", String(Number(option.dataset.row) === row));
    },

    diameterList(open, row) {
      const input = byId("ComboBox1");
      const list = byId("ComboBox1-list");
      list.hidden = !open;
      input.setAttribute("aria-expanded", String(open));
      const option = row >= 0 ? byId(`ComboBox1-row-${row}`) : null;
      if (open && option) {
        input.setAttribute("aria-activedescendant", option.id);
        option.scrollIntoView({ block: "nearest" });
      } else {
        input.removeAttribute("aria-activedescendant");
      }
      byId("ComboBox1-box").classList.toggle("open", open);
    },
  };

  function closeDialog() {
    const dialog = byId("dialog");
    if (dialog.open) dialog.close();
  }

  function setUpDialog() {
    const dialog = byId("dialog");
    dialog.querySelector("button").addEventListener("click", closeDialog);
    dialog.addEventListener("close", () => {
      if (focusBeforeDialog && focusBeforeDialog.isConnected) focusBeforeDialog.focus();
      focusBeforeDialog = null;
    });
    // Copying in the dialog copies its whole text, with its caption and button, whatever is
    // selected. Cancelling beforecopy lets the browser copy with nothing selected.
    document.addEventListener("beforecopy", (e) => { if (dialog.open) e.preventDefault(); });
    document.addEventListener("copy", (e) => {
      if (!dialog.open) return;
      e.clipboardData.setData("text/plain", clipboardText);
      e.preventDefault();
    });
  }

  function start() {
    call("rc_set_separator", decimalSeparator());
    window.addEventListener("languagechange", () => call("rc_set_separator", decimalSeparator()));
    setUpDialog();
    byId("Form1").replaceChildren();
    call("rc_start");
    document.documentElement.classList.add("ready");
  }

  window.Module = {
    onRuntimeInitialized() {
      // The window is measured in its font, so the font must be there first: the one the page
      // ships (page.css), at the window's size.
      const family = getComputedStyle(document.documentElement).getPropertyValue("--web-font").trim();
      document.fonts.load(`${call("rc_font_pixels")}px "${family}"`).catch(() => {}).finally(start);
    },
  };

  if ("serviceWorker" in navigator && window.isSecureContext) {
    window.addEventListener("load", () => navigator.serviceWorker.register("sw.js").catch(() => {}));
  }
})();
