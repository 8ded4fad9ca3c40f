#pragma once

#include "app/screenpicture.h"

#include <QLabel>

// A picture control: a label showing a picture with the pixels for its screen's scale, chosen
// again when the window moves to a screen of another scale.
class CPictureLabel final : public QLabel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CPictureLabel)

public:
    explicit CPictureLabel(QWidget* parent = nullptr);

    // A null picture leaves the label empty.
    void SetPicture(const CScreenPicture& picture);
    const CScreenPicture& Picture() const { return m_picture; }

protected:
    bool event(QEvent* event) override;

private:
    void ShowForRatio();

    CScreenPicture m_picture;
    qreal m_fShownRatio = 0;
};
