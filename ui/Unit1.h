#pragma once

#include <QWidget>

#include "calc/rebar_calc.h"

class TButton;
class TComboBox;
class TEdit;
class TLabel;
class TShape;
class TStaticText;

// The program's one window: three length boxes, the diameter list, two buttons and the result area
// in a fixed pixel layout. Handlers only move texts between the controls and the calculation.
class TForm1 : public QWidget {
    Q_OBJECT

public:
    explicit TForm1(QWidget* parent = nullptr);

    // The height of "0" in the window's font; the layout was drawn for 13.
    int TextHeight() const { return m_textHeight; }

    // The eight result labels, Label1 to Label8.
    QList<TLabel*> ResultLabels() const { return {Label1, Label2, Label3, Label4, Label5, Label6, Label7, Label8}; }

    // Controls in creation order; each objectName equals its member name.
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

private:
    void Edit1Click();
    void Edit2Click();
    void Edit3Click();
    void ComboBox1Change();
    void Button1Click();
    void Button2Click();

    void ChooseFont();
    void DescribeForScreenReaders();
    void ConnectHandlers();
    // Designed client rectangle to running pixels: edges scaled by the measured text height over 13.
    QRect Scaled(int left, int top, int width, int height) const;
    int Scaled(int coordinate) const;

    TLabel* MakeLabel(const char* name, int left, int top, int width, int height, const QString& text,
                      bool autoSize = true);
    TShape* MakeShape(const char* name, int left, int top, int width, int height, const QBrush& brush,
                      const QPen& pen);
    TEdit* MakeEdit(const char* name, int left, int top, int width, int height, const QString& text);
    TButton* MakeButton(const char* name, int left, int top, int width, int height, const QString& text);
    TStaticText* MakeStaticText(const char* name, int left, int top, int width, int height, const QString& text);

    calc::TRebarCalc m_calc;
    int m_textHeight = 13;
};

// The main window, set by the program's start while its event loop runs.
extern TForm1* Form1;
