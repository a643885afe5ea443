#include "Unit1.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLineEdit>
#include <QLocale>
#include <QScreen>

#include <limits>
#include <string>
#include <type_traits>
#include <vector>

#include "AccessibleRoles.h"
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
    // Texts follow the system's reading order; positions are never mirrored.
    setLayoutDirection(QLocale::system().textDirection());
    // The window's background is the system's button highlight, which Qt's palette calls Light.
    QPalette colours = palette();
    colours.setColor(QPalette::Window, colours.color(QPalette::Light));
    setPalette(colours);
    setAutoFillBackground(true);
    chooseFont();

    // Creation order is stacking order: painted results lie beneath every later control.
    for (const form::Control& control : form::Controls()) make(control);
    findControls();
    placeValues();
    DescribeForScreenReaders();

    // What hides a result is known only now that every control is in place.
    m_presenter.FitResults();

    const std::span<const std::string_view> tabOrder = form::TabOrder();
    for (std::size_t i = 1; i < tabOrder.size(); ++i)
        setTabOrder(child<QWidget>(tabOrder[i - 1]), child<QWidget>(tabOrder[i]));

    // The window encloses its controls, which reach exactly to the designed client edges.
    setFixedSize(form::ScaledClientWidth(m_textHeight), form::ScaledClientHeight(m_textHeight));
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
    const QRect box = ToQRect(form::ScaledRect(control.rect, m_textHeight));
    // Text boxes and the diameter box keep the height a box has for the font.
    const QRect inputBox = ToQRect(form::ControlRect(control, m_textHeight, form::TextBoxHeight(m_textHeight, dpi())));
    QWidget* made = nullptr;
    switch (control.kind) {
    case form::ControlKind::Label: {
        auto* label = new TLabel(this);
        label->setObjectName(name);
        label->setAutoSize(control.autoSize);
        label->setDesignedGeometry(box);
        label->setText(text);
        return;
    }
    case form::ControlKind::Shape: {
        auto* shape = new TShape(this);
        shape->setGeometry(box);
        shape->setBrush(ToQColor(control.brush));
        shape->setPen(ToQPen(control.pen));
        made = shape;
        break;
    }
    case form::ControlKind::StaticText: {
        auto* staticText = new TStaticText(this);
        staticText->setObjectName(name);
        staticText->setAutoSize(control.autoSize);
        staticText->setSingleBorder(control.singleBorder);
        staticText->setDesignedGeometry(box);
        staticText->setText(text);
        return;
    }
    case form::ControlKind::Edit: {
        auto* edit = new TEdit(this);
        edit->setGeometry(inputBox);
        edit->setMaxLength(MaxLength(control));
        edit->setText(text);
        made = edit;
        break;
    }
    case form::ControlKind::Button: {
        auto* button = new TButton(this);
        button->setGeometry(box);
        button->setText(text);
        button->setAccessibleName(text);
        made = button;
        break;
    }
    case form::ControlKind::ComboBox: {
        auto* comboBox = new TComboBox(this);
        comboBox->setGeometry(inputBox);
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

void TForm1::placeValues() {
    for (const form::InputCaptions& input : form::InputCaptionList()) {
        if (input.reading != form::Reading::ByText) continue;
        const QRect caption = child<QWidget>(input.caption)->geometry();
        const form::Rect laidOut = form::ScaledRect(form::FindControl(input.input)->rect, m_textHeight);
        const form::Rect placed = form::ValueRect(laidOut, {caption.x(), caption.y(), caption.width(), caption.height()});
        child<TStaticText>(input.input)->setDesignedGeometry(ToQRect(placed));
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
    QFont font(WindowFontFamily());
    font.setStyleStrategy(QFont::PreferDefault);
    font.setPixelSize(form::ScaledFontPixels(dpi()));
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

void TForm1::changeEvent(QEvent* event) {
    RunGuarded([this, event] {
        QWidget::changeEvent(event);
        // The controls have followed the change by now (Qt tells children first); the results can
        // only be fitted around them, and not before the controls exist (the font is set first).
        const bool refit = event->type() == QEvent::FontChange || event->type() == QEvent::LayoutDirectionChange;
        if (!refit || !m_results.front()) return;
        placeValues();
        m_presenter.FitResults();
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

int TForm1::TextHeight() const { return m_textHeight; }

bool TForm1::RightToLeft() const { return layoutDirection() == Qt::RightToLeft; }

int TForm1::DiameterRow() const { return ComboBox1->currentIndex(); }

form::Rect TForm1::Box(std::string_view control) const {
    const QRect box = child<QWidget>(control)->geometry();
    return {box.x(), box.y(), box.width(), box.height()};
}

int TForm1::TextWidth(std::string_view text) const { return TLabel::TextWidth(fontMetrics(), FormText(text)); }

void TForm1::PlaceResult(std::string_view label, const form::Rect& box, std::string_view shown) {
    child<TLabel>(label)->place(ToQRect(box), FormText(shown));
}

void TForm1::Announce(std::string_view text) { AnnounceThroughFocus(FormText(text)); }

void TForm1::ShowMessage(std::string_view text) { ShowMessageDialog(FormText(text)); }
