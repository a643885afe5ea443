// What the window's controls tell a screen reader over Active Accessibility, where the controls'
// own support does not say it as the window means it.
#include "Unit1.h"

#include <oleacc.h>

#include <algorithm>

#include "Announce.h"
#include "WideText.h"
#include "form/Texts.h"
#include "form/Window.h"

Accessible::Texts TForm1::AccessibleTexts(HWND control) const {
    Accessible::Texts texts;
    texts.description = ::Announce::DescriptionOf(control);
    // The diameter box's edit line holds the focus while the box has it, and is read as the box.
    const HWND subject = ComboBox1 && GetParent(control) == ComboBox1 ? ComboBox1 : control;
    const auto found = std::find(m_controls.begin(), m_controls.end(), subject);
    if (found == m_controls.end()) return texts;
    const form::Control& designed = form::Controls()[std::size_t(found - m_controls.begin())];
    // A text box is Windows' edit control: its own support names it by the caption before it and
    // reads its text as its value.
    if (designed.kind == form::ControlKind::Edit) return texts;
    const form::Captioned* captioned = form::FindCaptioned(designed.name);
    if (!captioned) return texts;
    const std::wstring text = WindowText(subject);
    if (captioned->reading == form::Reading::ByCaption) {
        // Named by its caption, not by its text. Wine's own object for a combo box has no value;
        // Windows' gives this same text.
        texts.name = Widen(captioned->name);
        texts.value = text;
    } else {
        // Active Accessibility's description carries the announcements, so a value's captions go
        // into its name, around its text.
        texts.name = Widen(form::Spoken(designed.name, Narrow(text)));
        // A result is a text to read, not a field to fill: its name already holds the value,
        // which a read-only edit field's role would have a reader say twice.
        if (designed.resultSlot > 0) texts.role = ROLE_SYSTEM_STATICTEXT;
    }
    return texts;
}
