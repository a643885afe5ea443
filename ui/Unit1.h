#pragma once

#include <QWidget>

#include <array>

#include "form/Presenter.h"
#include "form/Window.h"

class TButton;
class TComboBox;
class TEdit;
class TLabel;
class TShape;
class TStaticText;

// The program's one window: three length boxes, the diameter list, two buttons and the result area
// in a fixed pixel layout, built from the window's toolkit-free description (form/). What its
// handlers do is decided by form's presenter; the window only shows it on Qt's widgets.
class TForm1 final : public QWidget, private form::View {
    Q_OBJECT

public:
    explicit TForm1(QWidget* parent = nullptr);

    // The height of "0" in the window's font; the layout was drawn for 13.
    int textHeight() const { return m_textHeight; }

    // The eight results, Label1 to Label8, in slot order.
    QList<TLabel*> resultLabels() const { return {m_results.begin(), m_results.end()}; }

    // The controls in creation order, named as designed; each objectName equals its member name.
    // Label1 to Label8 are the results, painted on the window: Label1 the ratio of masonry length
    // to spacing, then per column ("Арматура +1", "Арматура -1", "Арматура") the count and total
    // weight, with the weight of one bar (Label3) in the first. Label7 and Label8 keep their
    // designed width. The StaticTexts are the captions and units, each with a window of its own,
    // lying above the results, except StaticText21, the bordered box that shows the chosen
    // diameter's mass per metre. Shape1 to Shape4 are the red frame, Shape5 to Shape7 the rules.
    TLabel* Label1;
    TLabel* Label2;
    TLabel* Label3;
    TLabel* Label4;
    TLabel* Label5;
    TLabel* Label6;
    TShape* Shape1;
    TShape* Shape2;
    TShape* Shape3;
    TShape* Shape4;
    TLabel* Label7;
    TLabel* Label8;
    TShape* Shape5;
    TShape* Shape6;
    TShape* Shape7;
    TEdit* Edit1;
    TEdit* Edit2;
    TButton* Button1;
    TEdit* Edit3;
    TStaticText* StaticText1;
    TStaticText* StaticText2;
    TStaticText* StaticText3;
    TStaticText* StaticText4;
    TStaticText* StaticText5;
    TStaticText* StaticText6;
    TComboBox* ComboBox1;
    TStaticText* StaticText7;
    TStaticText* StaticText8;
    TStaticText* StaticText9;
    TStaticText* StaticText10;
    TStaticText* StaticText11;
    TStaticText* StaticText12;
    TStaticText* StaticText13;
    TStaticText* StaticText14;
    TStaticText* StaticText15;
    TButton* Button2;
    TStaticText* StaticText16;
    TStaticText* StaticText17;
    TStaticText* StaticText18;
    TStaticText* StaticText19;
    TStaticText* StaticText20;
    TStaticText* StaticText21;
    TStaticText* StaticText22;
    TStaticText* StaticText23;

protected:
    void changeEvent(QEvent* event) override;
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // The screen's density the font and the text boxes are sized for.
    qreal dpi() const;
    void chooseFont();
    // Paints the window in the colours the system's palette gives it (form::ColoursFor).
    void applyColours();
    // Moves the window to its designed position, or as near it as keeps its frame on the work area
    // of the screen it would be on.
    void placeOnScreen();
    // Creates the control the description names, in its place for the running font.
    void make(const form::Control& control);
    // Points each member at the control of its name.
    void findControls();
    // Lays the window out for its font, density and reading order, and puts every control where the
    // layout says.
    void arrange();
    void DescribeForScreenReaders();
    void connectHandlers();
    // The control of that name; every name the description gives exists once the window is built.
    template <typename Control>
    Control* child(std::string_view name) const;

    // form::View, on Qt's widgets.
    std::string Text(std::string_view control) const override;
    void SetText(std::string_view control, std::string_view text) override;
    int DiameterRow() const override;
    void PlaceResult(std::string_view label, const form::Rect& box, std::string_view shown) override;
    void Announce(std::string_view text) override;
    void ShowMessage(std::string_view text) override;

    form::Presenter m_presenter{*this};
    int m_textHeight = 0;
    // The density the font and the text boxes were sized for when the window was made.
    qreal m_dpi = 96;
    bool m_shownOnce = false;
    // Result slot n is shown by m_results[n - 1].
    std::array<TLabel*, form::kResultSlots> m_results{};
};
