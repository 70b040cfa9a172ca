// A push button in the graphical style: the whole face in its back colour, the accelerator letter underlined.
#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QString>

namespace zarvelle::qt {

class ButtonWidget final : public QAbstractButton {
public:
    // caption: with its ampersand; the button itself registers no shortcut, the host handles Alt+letter.
    ButtonWidget(const QString& caption, const QColor& back, QWidget* parent);

    void setCaption(const QString& caption);
    QString shownText() const { return m_text; }
    int underlinedIndex() const { return m_underlined; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
    int m_underlined = -1;
    QColor m_back;
};

} // namespace zarvelle::qt
