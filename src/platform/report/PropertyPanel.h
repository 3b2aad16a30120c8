#pragma once

#include <QWidget>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QStackedWidget;

namespace report {

class LayoutDesigner;

// The properties of the designer's selection (the first selected control;
// what several controls share is changed in all of them), or of the
// current section when nothing is selected. What is typed into a box is one
// edit until Enter or leaving the box; the designer's undo and redo keys
// act in the boxes as on the page.
class PropertyPanel : public QWidget {
    Q_OBJECT
public:
    explicit PropertyPanel(LayoutDesigner *designer);

    // Shows the selection's values again.
    void refresh();
    // Takes what is typed into the box with the keyboard and not yet
    // taken, as Enter would.
    void commitTyping();
    // From now on edits reach the designer no more (it is going away, and a
    // box losing the focus must not write into it).
    void detach()
    {
        m_filling = true;
        m_detached = true;
    }

    QLineEdit *nameEdit, *textEdit, *tagEdit, *formatEdit;
    QSpinBox *leftBox, *topBox, *widthBox, *heightBox;
    QComboBox *fontBox;
    QDoubleSpinBox *fontSizeBox;
    QCheckBox *boldBox, *italicBox, *underlineBox;
    QComboBox *alignBox, *valignBox;
    QCheckBox *wrapBox, *borderBox;
    QSpinBox *lineWidthBox;
    QPushButton *pictureButton;

    QLineEdit *sectionNameEdit;
    QComboBox *newPageBox;
    QSpinBox *sectionHeightBox;
    QPushButton *deleteSectionButton;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildControlPage();
    QWidget *buildSectionPage();
    // Each box takes the designer's undo keys and ends its run of edits on
    // Enter and when left.
    void watchBoxes();
    void commitName();
    void commitSectionName();
    void choosePicture();

    LayoutDesigner *m_designer;
    QStackedWidget *m_pages;
    QLabel *m_kindLabel;
    bool m_filling = false;
    bool m_detached = false;
};

} // namespace report
