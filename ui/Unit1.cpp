#include "Unit1.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLineEdit>
#include <QLocale>
#include <QPalette>
#include <QScreen>

#include <limits>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "AccessibleRoles.h"
#include "CaptionRelations.h"
#include "ReaderBus.h"
#include "Application.h"
#include "FormText.h"
#include "Guard.h"
#include "MessageDialog.h"
#include "TButton.h"
#include "TComboBox.h"
#include "TEdit.h"
#include "TLabel.h"
#include "TShape.h"
#include "TStaticText.h"

#include "form/Colours.h"
#include "form/Density.h"
#include "form/Texts.h"

namespace {

// The designed face, or the stand-in form chooses (measured at the designed pixel size on Debian 12
// with Qt 6.4, form::kStandInFont keeps the designed geometry unscaled); on a machine with neither,
// the density rule adapts the layout to whatever font Qt picks.
QString WindowFontFamily() {
    std::vector<std::string> installed;
    for (const QString& family : QFontDatabase::families()) installed.push_back(family.toStdString());
    const std::string chosen = form::WindowFontFamily(installed, [](std::string_view family) {
        QFont font(FormText(family));
        font.setStyleStrategy(QFont::PreferDefault);
        font.setPixelSize(form::Window().font.pixels);
        return QFontMetrics(font).height();
    });
    return chosen.empty() ? QFont().family() : FormText(chosen);
}

// Qt's own default of 32767 characters is a limit too; the largest it takes stands for none.
int MaxLength(const form::Control& control) {
    return form::TextLimit(control).value_or(std::numeric_limits<int>::max());
}

QRect ToQRect(const form::Rect& rect) { return QRect(rect.left, rect.top, rect.width, rect.height); }

QColor ToQColor(const form::Rgb& rgb) { return QColor(rgb.red, rgb.green, rgb.blue); }

QPen ToQPen(const form::Pen& pen) {
    if (pen.style == form::PenStyle::Clear) return QPen(Qt::NoPen);
    return QPen(ToQColor(pen.colour), pen.width);
}

}  // namespace

TForm1::TForm1(QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    SetWindowClass(staticMetaObject);
    const form::WindowSettings& window = form::Window();
    setObjectName(FormText(window.name));
    setWindowTitle(Application::kTitle);
    // Texts follow the system's reading order where form says so; positions are never mirrored.
    const bool rightToLeft = form::TextsReadRightToLeft(QLocale::system().textDirection() == Qt::RightToLeft);
    setLayoutDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    setAutoFillBackground(true);
    chooseFont();

    // Creation order is stacking order: painted results lie beneath every later control.
    for (const form::Control& control : form::Controls()) make(control);
    applyColours();
    findControls();
    DescribeForScreenReaders();

    // Captions are measured as they are drawn, so only once every control exists.
    arrange();

    const std::span<const std::string_view> tabOrder = form::TabOrder();
    for (std::size_t i = 1; i < tabOrder.size(); ++i)
        setTabOrder(child<QWidget>(tabOrder[i - 1]), child<QWidget>(tabOrder[i]));

    // The window encloses its controls, which reach exactly to the designed client edges.
    const form::Layout& layout = m_presenter.CurrentLayout();
    setFixedSize(layout.clientWidth, layout.clientHeight);
    placeOnScreen();
    // The text box selects its whole text on this first arrival (TEdit::focusInEvent).
    child<QWidget>(form::FirstFocus())->setFocus(Qt::OtherFocusReason);

    connectHandlers();
}

template <typename Control>
Control* TForm1::child(std::string_view name) const {
    auto* control = findChild<Control*>(FormText(name), Qt::FindDirectChildrenOnly);
    if (!control) qFatal("TForm1: no control %.*s of the expected kind", int(name.size()), name.data());
    return control;
}

void TForm1::make(const form::Control& control) {
    const QString name = FormText(control.name);
    const QString text = FormText(control.text);
    QWidget* made = nullptr;
    switch (control.kind) {
    case form::ControlKind::Label: {
        auto* label = new TLabel(this);
        label->setObjectName(name);
        label->setText(text);
        return;
    }
    case form::ControlKind::Shape: {
        auto* shape = new TShape(this);
        shape->setObjectName(name);
        made = shape;
        break;
    }
    case form::ControlKind::StaticText: {
        auto* staticText = new TStaticText(this);
        staticText->setObjectName(name);
        staticText->setSingleBorder(control.singleBorder);
        staticText->setText(text);
        return;
    }
    case form::ControlKind::Edit: {
        auto* edit = new TEdit(this);
        edit->setMaxLength(MaxLength(control));
        edit->setText(text);
        made = edit;
        break;
    }
    case form::ControlKind::Button: {
        auto* button = new TButton(this);
        button->setText(text);
        button->setAccessibleName(text);
        made = button;
        break;
    }
    case form::ControlKind::ComboBox: {
        auto* comboBox = new TComboBox(this);
        comboBox->setMaxVisibleItems(form::kDiameterListRows);
        comboBox->lineEdit()->setMaxLength(MaxLength(control));
        for (std::string_view row : form::DiameterRows()) comboBox->addItem(FormText(row));
        comboBox->setCurrentIndex(-1);
        comboBox->setEditText(text);
        made = comboBox;
        break;
    }
    }
    made->setObjectName(name);
    if (control.handCursor) made->setCursor(Qt::PointingHandCursor);
}

void TForm1::findControls() {
    // Each member names the control it points at, once.
    for (int slot = 1; slot <= form::kResultSlots; ++slot)
        m_results.at(std::size_t(slot - 1)) = child<TLabel>(form::ResultLabelName(slot));
#define REBARCALC_FIND(member) member = child<std::remove_pointer_t<decltype(member)>>(#member)
    REBARCALC_FIND(Label1);
    REBARCALC_FIND(Label2);
    REBARCALC_FIND(Label3);
    REBARCALC_FIND(Label4);
    REBARCALC_FIND(Label5);
    REBARCALC_FIND(Label6);
    REBARCALC_FIND(Shape1);
    REBARCALC_FIND(Shape2);
    REBARCALC_FIND(Shape3);
    REBARCALC_FIND(Shape4);
    REBARCALC_FIND(Label7);
    REBARCALC_FIND(Label8);
    REBARCALC_FIND(Shape5);
    REBARCALC_FIND(Shape6);
    REBARCALC_FIND(Shape7);
    REBARCALC_FIND(Edit1);
    REBARCALC_FIND(Edit2);
    REBARCALC_FIND(Button1);
    REBARCALC_FIND(Edit3);
    REBARCALC_FIND(StaticText1);
    REBARCALC_FIND(StaticText2);
    REBARCALC_FIND(StaticText3);
    REBARCALC_FIND(StaticText4);
    REBARCALC_FIND(StaticText5);
    REBARCALC_FIND(StaticText6);
    REBARCALC_FIND(ComboBox1);
    REBARCALC_FIND(StaticText7);
    REBARCALC_FIND(StaticText8);
    REBARCALC_FIND(StaticText9);
    REBARCALC_FIND(StaticText10);
    REBARCALC_FIND(StaticText11);
    REBARCALC_FIND(StaticText12);
    REBARCALC_FIND(StaticText13);
    REBARCALC_FIND(StaticText14);
    REBARCALC_FIND(StaticText15);
    REBARCALC_FIND(Button2);
    REBARCALC_FIND(StaticText16);
    REBARCALC_FIND(StaticText17);
    REBARCALC_FIND(StaticText18);
    REBARCALC_FIND(StaticText19);
    REBARCALC_FIND(StaticText20);
    REBARCALC_FIND(StaticText21);
    REBARCALC_FIND(StaticText22);
    REBARCALC_FIND(StaticText23);
#undef REBARCALC_FIND
}

void TForm1::arrange() {
    form::Drawing drawing;
    drawing.dpi = m_dpi;
    drawing.textHeight = m_textHeight;
    drawing.rightToLeft = layoutDirection() == Qt::RightToLeft;
    drawing.textWidth = [this](std::string_view text) { return TLabel::TextWidth(fontMetrics(), FormText(text)); };
    // A caption is a label of its own, with its frame where it has one: it needs what Qt's label says.
    drawing.captionSize = [this](const form::Control& caption) {
        const QSize needed = child<TStaticText>(caption.name)->sizeHint();
        return form::Size{needed.width(), needed.height()};
    };
    const form::Layout& layout = m_presenter.LayOut(std::move(drawing));
    const auto controls = form::Controls();
    for (std::size_t i = 0; i < controls.size(); ++i) {
        const form::Control& control = controls[i];
        const QRect box = ToQRect(layout.boxes[i]);
        if (control.resultSlot > 0) {
            const int slot = control.resultSlot;
            m_results.at(std::size_t(slot - 1))->place(box, FormText(layout.results.at(std::size_t(slot - 1)).shown));
            continue;
        }
        QWidget* widget = child<QWidget>(control.name);
        if (widget->geometry() != box) widget->setGeometry(box);
    }
}

void TForm1::DescribeForScreenReaders() {
    for (const form::Captioned& captioned : form::CaptionedControls()) {
        auto* control = child<QWidget>(captioned.control);
        for (std::string_view caption : captioned.captions) RelateCaption(child<TStaticText>(caption), {control});
        if (captioned.reading == form::Reading::ByText) {
            control->setAccessibleDescription(FormText(captioned.description));
            continue;
        }
        // The caption that names an input is its label, Qt's buddy (a value's row caption may
        // stand beside more than one, and a label has one buddy). Readers on Linux read a box by its
        // label rather than by its name (Qt names a combo box there by its text), so the label
        // carries the box's name, which may say more than the caption shows («AIII»).
        const QString name = FormText(captioned.name);
        auto* label = child<TStaticText>(captioned.captions.front());
        label->setBuddy(control);
        label->setAccessibleName(name);
        control->setAccessibleName(name);
        // Qt names an editable box after its text; its edit line is where the caret is announced.
        if (auto* comboBox = qobject_cast<QComboBox*>(control); comboBox && comboBox->lineEdit())
            comboBox->lineEdit()->setAccessibleName(name);
    }
}

qreal TForm1::dpi() const { return screen() ? screen()->logicalDotsPerInchY() : form::Window().designDpi; }

void TForm1::chooseFont() {
    m_dpi = dpi();
    QFont font(WindowFontFamily());
    font.setStyleStrategy(QFont::PreferDefault);
    font.setPixelSize(form::ScaledFontPixels(m_dpi));
    setFont(font);
    m_textHeight = QFontMetrics(font).height();
}

void TForm1::placeOnScreen() {
    const form::WindowSettings& window = form::Window();
    const QPoint designed(window.left, window.top);
    // Before the first show the frame is the client area alone; see showEvent.
    const QSize frame = frameGeometry().size();
    const QScreen* where = QGuiApplication::screenAt(designed);
    if (!where) where = screen();
    if (!where) {
        move(designed);
        return;
    }
    const QRect work = where->availableGeometry();
    const form::Rect placed = form::PlacedFrame({designed.x(), designed.y(), frame.width(), frame.height()},
                                                {work.x(), work.y(), work.width(), work.height()});
    move(placed.left, placed.top);
}

void TForm1::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // On X11 the window manager's frame is known once the window is mapped, and only then (where
    // the frame comes even later, the manager itself keeps a new window on the screen). Placed
    // again with it, once: after that the window stays where the user puts it.
    if (m_shownOnce) return;
    m_shownOnce = true;
    if (frameGeometry().size() != size()) placeOnScreen();
}

void TForm1::connectHandlers() {
    connect(Edit1, &TEdit::Click, this, Guarded([this] { m_presenter.Edit1Click(); }));
    connect(Edit2, &TEdit::Click, this, Guarded([this] { m_presenter.Edit2Click(); }));
    connect(Edit3, &TEdit::Click, this, Guarded([this] { m_presenter.Edit3Click(); }));
    connect(ComboBox1, &TComboBox::Change, this, Guarded([this] { m_presenter.ComboBox1Change(); }));
    connect(Button1, &QPushButton::clicked, this, Guarded([this] { m_presenter.Button1Click(); }));
    connect(Button2, &QPushButton::clicked, this, Guarded([this] { m_presenter.Button2Click(); }));
}

namespace {

form::SystemColours SystemColoursOf(const QPalette& palette) {
    const auto rgb = [&palette](QPalette::ColorGroup group, QPalette::ColorRole role) {
        const QColor c = palette.color(group, role);
        return form::Rgb{std::uint8_t(c.red()), std::uint8_t(c.green()), std::uint8_t(c.blue())};
    };
    // Qt's names for the system's roles: the text boxes' Base and Text are the system's window
    // colours, its Window and WindowText the face of dialogs and buttons, Light the button's
    // highlight. Qt 6.4 does not say whether the system asks for high contrast; the contrast of
    // the colours themselves decides.
    return {rgb(QPalette::Active, QPalette::Base),      rgb(QPalette::Active, QPalette::Text),
            rgb(QPalette::Active, QPalette::Window),    rgb(QPalette::Active, QPalette::WindowText),
            rgb(QPalette::Active, QPalette::Light),     rgb(QPalette::Active, QPalette::Highlight),
            rgb(QPalette::Active, QPalette::HighlightedText), rgb(QPalette::Disabled, QPalette::WindowText),
            false};
}

}  // namespace

void TForm1::applyColours() {
    const QPalette system = QGuiApplication::palette();
    const form::WindowColours colours = form::ColoursFor(SystemColoursOf(system));
    QPalette own = system;
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        own.setColor(group, QPalette::Window, ToQColor(colours.ground));
        own.setColor(group, QPalette::WindowText, ToQColor(colours.text));
    }
    setPalette(own);
    for (const form::Control& control : form::Controls()) {
        if (control.kind != form::ControlKind::Shape) continue;
        const form::ShapePaint paint = form::PaintOf(control, colours);
        auto* shape = child<TShape>(control.name);
        shape->setBrush(ToQColor(paint.brush));
        shape->setPen(ToQPen(paint.pen));
    }
}

bool TForm1::event(QEvent* event) {
    const bool handled = QWidget::event(event);
    // A scheme switched while the program runs: Qt tells every widget of the application's new
    // palette, and the window takes the new colours at once.
    if (event->type() == QEvent::ApplicationPaletteChange) RunGuarded([this] { applyColours(); });
    return handled;
}

void TForm1::changeEvent(QEvent* event) {
    RunGuarded([this, event] {
        QWidget::changeEvent(event);
        // The controls have followed the change by now (Qt tells children first); the results can
        // only be fitted around them, and not before the controls exist (the font is set first).
        const bool refit = event->type() == QEvent::FontChange || event->type() == QEvent::LayoutDirectionChange;
        if (!refit || !m_results.front()) return;
        arrange();
    });
}

std::string TForm1::Text(std::string_view control) const {
    const QWidget* widget = child<QWidget>(control);
    QString text;
    if (const auto* edit = qobject_cast<const QLineEdit*>(widget))
        text = edit->text();
    else if (const auto* comboBox = qobject_cast<const QComboBox*>(widget))
        text = comboBox->currentText();
    return text.toStdString();
}

void TForm1::SetText(std::string_view control, std::string_view text) {
    QWidget* widget = child<QWidget>(control);
    if (auto* edit = qobject_cast<QLineEdit*>(widget))
        edit->setText(FormText(text));
    else if (auto* label = qobject_cast<TCustomLabel*>(widget))
        label->setText(FormText(text));
}

int TForm1::DiameterRow() const { return ComboBox1->currentIndex(); }

void TForm1::PlaceResult(std::string_view label, const form::Rect& box, std::string_view shown) {
    child<TLabel>(label)->place(ToQRect(box), FormText(shown));
}

void TForm1::Announce(std::string_view text) { AnnounceThroughFocus(FormText(text)); }

void TForm1::ShowMessage(std::string_view text) { ShowMessageDialog(FormText(text)); }
