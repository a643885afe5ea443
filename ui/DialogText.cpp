#include "DialogText.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QStringList>

#include "form/Dialog.h"
#include "form/Texts.h"

namespace DialogText {

QString Fit(const QString& text, const QFont& font, QSize room) {
    // Measured in fractions of a pixel: a character's advance rounded alone would add up wider than
    // the line it is in.
    const QFontMetricsF metrics(font);
    const form::DialogRoom lines{qMax(1, room.width()), room.height() / qMax(1, QFontMetrics(font).lineSpacing())};
    const form::DialogText fitted = form::FitDialogText(text.toStdU16String(), lines, [&](std::u16string_view run) {
        return metrics.horizontalAdvance(QString::fromUtf16(run.data(), qsizetype(run.size())));
    });
    QStringList shown;
    for (const std::u16string& line : fitted.lines) shown << QString::fromStdU16String(line);
    return shown.join(u'\n');
}

QString ClipboardText(const QString& caption, const QString& text, const QString& button) {
    return QString::fromStdU16String(
        form::ClipboardText(caption.toStdU16String(), text.toStdU16String(), button.toStdU16String()));
}

}  // namespace DialogText
