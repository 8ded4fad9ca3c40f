#include "app/picturelabel.h"

#include <QEvent>

CPictureLabel::CPictureLabel(QWidget* parent) : QLabel(parent) {}

void CPictureLabel::SetPicture(const CScreenPicture& picture)
{
    m_picture = picture;
    m_fShownRatio = 0;
    ShowForRatio();
}

bool CPictureLabel::event(QEvent* event)
{
    // The ratio is known for certain once the window is shown on its screen, and changes only
    // with the screen.
    if (event->type() == QEvent::Show || event->type() == QEvent::ScreenChangeInternal)
        ShowForRatio();
    return QLabel::event(event);
}

void CPictureLabel::ShowForRatio()
{
    const qreal ratio = devicePixelRatioF();
    if (qFuzzyCompare(ratio, m_fShownRatio))
        return;
    m_fShownRatio = ratio;
    if (m_picture.IsNull())
        clear();
    else
        setPixmap(m_picture.ForRatio(ratio));
}
