/*
 * Draws one frame of a dancing man or woman in front of a stage. The frame number picks the stage
 * picture and a row of a pose table; the angles in that row are turned into joint positions, and
 * the body parts are then painted between those joints in the colours of the chosen look. Parts
 * hide one another purely by the order in which they are painted, so that order is part of the
 * drawing. The tables are constant and no state is kept between calls, so a frame can be drawn
 * without the ones before it.
 */
#include "tools/assetgen/dancers.h"

#include "tools/assetgen/artcommon.h"
#include "tools/assetgen/dancestage.h"

#include <QPainterPath>

#include <array>
#include <cmath>

namespace {

// The figure's position is written for this size: the hips start at x 80, half the width, and the
// floor shadow is held at y 290 or above. Changing the size means moving those too.
constexpr QSize kSize(160, 299);

// Angles in degrees: 0 points straight down, 90 to the picture's right, 180 straight up.
QPointF Towards(QPointF from, double angle, double length)
{
    // Sine goes to x and cosine to y because y grows downwards: 0 degrees adds (0, length) and 180
    // adds (0, -length). Negative angles point to the picture's left.
    const double r = angle * 3.14159265358979 / 180.0;
    return from + QPointF(std::sin(r) * length, std::cos(r) * length);
}

// Both angles are measured from the vertical, not from each other. An arm of {38, -42} goes down
// and right to the elbow, then down and left to the hand; changing the upper angle moves the lower
// part without turning it.
struct CLimb
{
    double fUpper; // shoulder-to-elbow or hip-to-knee
    double fLower; // elbow-to-hand or knee-to-ankle
};

// The pose tables fill this by position, so a field that is added or moved has to be matched in
// all their rows.
struct CPose
{
    QPointF hipShift; // sway and bounce of the hips
    double fLean;     // torso, 180 = upright
    double fHeadTilt; // degrees, positive leans the head to the picture's right
    CLimb armLeft, armRight, legLeft, legRight; // left and right as the picture shows them
    double fHairSwing;                          // how far the long hair flies out
};

// The standing pose and four dance poses of each dancer.
const CPose kFemalePoses[5] = {
    {{0, 0}, 180, 0, {-10, -4}, {10, 4}, {-3, -1}, {3, 1}, 0},
    {{4, -2}, 186, 8, {-38, 42}, {160, 172}, {2, 0}, {30, -8}, 6},
    {{0, -6}, 180, -4, {-148, -162}, {148, 162}, {-14, -4}, {14, 4}, -4},
    {{-4, -2}, 174, -8, {-160, -172}, {38, -42}, {-30, 8}, {-2, 0}, -8},
    {{0, -4}, 180, 6, {-78, -140}, {78, 140}, {-62, 8}, {6, 2}, 8},
};

// Rows 1 and 3 are mirror images. To mirror a pose, swap the left and right limbs, negate their
// angles, the sideways shift and the head tilt, and reflect the lean about 180, as 184 becomes
// 176. The hair swing stays 0 because the long hair is drawn for the woman alone.
const CPose kMalePoses[5] = {
    {{0, 0}, 180, 0, {-12, -4}, {12, 4}, {-5, -2}, {5, 2}, 0},
    {{3, 0}, 184, 6, {-28, -40}, {140, 145}, {-20, -6}, {22, 6}, 0},
    {{0, 6}, 180, 0, {-70, -170}, {70, 170}, {-32, 12}, {32, -12}, 0},
    {{-3, 0}, 176, -6, {-140, -145}, {28, 40}, {-22, -6}, {20, 6}, 0},
    {{0, -6}, 180, 4, {-100, -150}, {40, 100}, {-4, 0}, {60, -12}, 0},
};

// Filled by position in the two looks below, so the order of the seven colours matters.
struct CLook
{
    QColor skin, skinShade, hair, top, topShade, bottom, shoes;
};

const CLook kFemaleLook{QColor(244, 198, 164), QColor(168, 106, 78), QColor(112, 46, 24),
                        QColor(236, 40, 118),  QColor(140, 14, 70),  QColor(236, 40, 118),
                        QColor(200, 20, 40)};
const CLook kMaleLook{QColor(226, 176, 136), QColor(146, 92, 62), QColor(52, 32, 20),
                      QColor(30, 186, 206),  QColor(8, 96, 120),  QColor(240, 236, 224),
                      QColor(30, 30, 36)};

const QColor kOutline(26, 14, 30);

// A thick stroke with a dark outline: the cartoon look of every body part.
void Stroke(QPainter& painter, const QPainterPath& path, QColor fill, double width)
{
    // The same path is stroked twice, the dark pen 2.6 wider, which leaves an edge of 1.3 on each
    // side. A limb has to come as one path: stroked in separate pieces, the outline of one would
    // cut across the other at the joint. The brush is off because a bent path would otherwise be
    // filled as a triangle.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(kOutline, width + 2.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(path);
    painter.setPen(QPen(fill, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(path);
}

// Leaves its own pen and brush set on the painter, as Stroke does, so code that paints directly
// afterwards has to choose its own.
void Shape(QPainter& painter, const QPainterPath& path, const QBrush& fill)
{
    painter.setPen(QPen(kOutline, 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(fill);
    painter.drawPath(path);
}

// The path is left open, and an empty list gives an empty path.
QPainterPath Polyline(std::initializer_list<QPointF> points)
{
    QPainterPath path;
    bool bFirst = true;
    for (const QPointF& p : points) {
        if (bFirst)
            path.moveTo(p);
        else
            path.lineTo(p);
        bFirst = false;
    }
    return path;
}

// Positions in picture coordinates, worked out once per frame so that all the drawing functions
// agree on where the limbs meet.
struct CJoints
{
    QPointF hip, neck, head;
    QPointF shoulderL, elbowL, handL, shoulderR, elbowR, handR;
    QPointF hipL, kneeL, footL, hipR, kneeR, footR;
};

// Works outwards from the hips, each joint placed from the one before, so the order of the
// assignments matters. The upright standing pose has the hip at (80, 164), the neck at (80, 102)
// and the head at (80, 83). The feet are the end of the chain and are not pinned to the floor, so
// a hip shift moves the whole figure. Shoulders and hips are offset sideways without rotation and
// stay level when the torso leans.
CJoints Solve(const CPose& pose, bool bMale)
{
    const double shoulderHalf = bMale ? 19 : 15;
    const double hipHalf = bMale ? 10 : 11;
    CJoints j;
    j.hip = QPointF(80, 164) + pose.hipShift;
    j.neck = Towards(j.hip, pose.fLean, 62);
    j.head = Towards(j.neck, 180 + pose.fHeadTilt, 19);
    j.shoulderL = j.neck + QPointF(-shoulderHalf, 4);
    j.shoulderR = j.neck + QPointF(shoulderHalf, 4);
    j.elbowL = Towards(j.shoulderL, pose.armLeft.fUpper, 34);
    j.handL = Towards(j.elbowL, pose.armLeft.fLower, 31);
    j.elbowR = Towards(j.shoulderR, pose.armRight.fUpper, 34);
    j.handR = Towards(j.elbowR, pose.armRight.fLower, 31);
    j.hipL = j.hip + QPointF(-hipHalf, 2);
    j.hipR = j.hip + QPointF(hipHalf, 2);
    j.kneeL = Towards(j.hipL, pose.legLeft.fUpper, 52);
    j.footL = Towards(j.kneeL, pose.legLeft.fLower, 52);
    j.kneeR = Towards(j.hipR, pose.legRight.fUpper, 52);
    j.footR = Towards(j.kneeR, pose.legRight.fLower, 52);
    return j;
}

// Long hair falls behind the head, the shoulders and the back, ending in soft curls.
void DrawBackHair(QPainter& painter, const CJoints& j, const CLook& look, double tilt,
                  double hairSwing)
{
    // Has to match the radius in DrawHead, or the hair no longer fits the skull.
    const double r = 13;
    painter.save();
    painter.translate(j.head);
    painter.rotate(tilt);
    QPainterPath hair;
    // The swing moves the lower ends while the roots keep their place at the head. A swing of 8
    // shifts the tips from -18 and 18 to -6 and 30.
    const double left = -r - 5 + hairSwing * 1.5, right = r + 5 + hairSwing * 1.5;
    hair.moveTo(-r - 1, -2);
    hair.cubicTo(-r - 6, 14, -r - 9 + hairSwing, 30, left, 46);
    // Four scallops along the bottom: each ends at y 46 with its control point at 53, so it bulges
    // downwards. Without swing they end at x -9, 0, 9 and 18, the last being where the right side
    // takes over.
    for (int k = 1; k <= 4; ++k) {
        const double x = left + (right - left) * k / 4.0;
        const double mid = left + (right - left) * (k - 0.5) / 4.0;
        hair.quadTo(QPointF(mid, 53), QPointF(x, 46));
    }
    hair.cubicTo(r + 9 + hairSwing, 30, r + 6, 14, r + 1, -2);
    hair.cubicTo(r + 2, -r - 8, -r - 2, -r - 8, -r - 1, -2);
    Shape(painter, hair, look.hair);
    painter.setPen(QPen(look.hair.lighter(135), 1.0));
    painter.drawLine(QPointF(-r - 2, 8), QPointF(left + 3, 40));
    painter.drawLine(QPointF(r + 2, 8), QPointF(right - 3, 40));
    painter.restore();
}

// Works in coordinates with the head's centre as origin, turned by the tilt, so the features below
// are fixed numbers. The neck is painted before the face, which covers its upper end; hair comes
// after the face so that it lies over the forehead.
void DrawHead(QPainter& painter, const CJoints& j, const CLook& look, bool bMale, double tilt)
{
    const QPointF h = j.head;
    const double r = 13;
    painter.save();
    painter.translate(h);
    painter.rotate(tilt);
    // Neck.
    Stroke(painter, Polyline({QPointF(0, r - 2), QPointF(0, r + 7)}), look.skin, 8);
    // The gradient's centre is up and to the left of the face's, so the light seems to fall from
    // there.
    QRadialGradient face(QPointF(-4, -4), r * 1.6);
    face.setColorAt(0, look.skin.lighter(108));
    face.setColorAt(1, look.skin.darker(112));
    painter.setPen(QPen(kOutline, 1.4));
    painter.setBrush(face);
    painter.drawEllipse(QPointF(0, 0), r - 1, r);
    // Eyes, mouth and cheeks.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(30, 20, 20));
    painter.drawEllipse(QPointF(-4.5, -1), 1.6, 2.0);
    painter.drawEllipse(QPointF(4.5, -1), 1.6, 2.0);
    painter.setBrush(QColor(255, 255, 255));
    painter.drawEllipse(QPointF(-4.0, -1.6), 0.6, 0.6);
    painter.drawEllipse(QPointF(5.0, -1.6), 0.6, 0.6);
    painter.setBrush(QColor(240, 120, 120, 110));
    painter.drawEllipse(QPointF(-7, 4), 2.6, 1.6);
    painter.drawEllipse(QPointF(7, 4), 2.6, 1.6);
    painter.setPen(QPen(bMale ? QColor(120, 40, 30) : QColor(200, 20, 60), bMale ? 1.2 : 1.6,
                        Qt::SolidLine, Qt::RoundCap));
    painter.setBrush(Qt::NoBrush);
    // From 200 degrees, 140 further anticlockwise to 340, which passes through the bottom of the
    // ellipse and gives a smile.
    painter.drawArc(QRectF(-4, 1, 8, 6), 200 * 16, 140 * 16);
    if (!bMale) {
        // Lashes.
        painter.setPen(QPen(QColor(30, 20, 20), 1.0));
        painter.drawLine(QPointF(-6.5, -3.2), QPointF(-7.8, -4.6));
        painter.drawLine(QPointF(6.5, -3.2), QPointF(7.8, -4.6));
        // Fringe over the forehead.
        QPainterPath fringe;
        fringe.moveTo(-r, 0);
        fringe.cubicTo(-r - 1, -r - 4, r + 1, -r - 4, r, 0);
        fringe.cubicTo(r - 2, -6, 4, -8, -2, -6);
        fringe.cubicTo(-6, -4, -r + 2, -6, -r, 0);
        Shape(painter, fringe, look.hair);
        // A flower in the hair.
        painter.setPen(QPen(kOutline, 0.8));
        painter.setBrush(QColor(255, 220, 60));
        // Five petals, 72 degrees apart and 2.6 from the flower's middle; the orange centre is
        // painted afterwards to cover where they meet.
        for (int k = 0; k < 5; ++k) {
            const double a = k * 72 * 3.14159265 / 180;
            painter.drawEllipse(QPointF(9 + 2.6 * std::cos(a), -9 + 2.6 * std::sin(a)), 2.0, 2.0);
        }
        painter.setBrush(QColor(255, 120, 40));
        painter.drawEllipse(QPointF(9, -9), 1.5, 1.5);
    } else {
        // Short hair: a close cap with a side parting and sideburns.
        QPainterPath hair;
        hair.moveTo(-r + 0.5, 1);
        hair.cubicTo(-r - 2, -r - 3, r + 2, -r - 3, r - 0.5, 1);
        hair.lineTo(r - 2, -3);
        hair.cubicTo(r - 4, -7, 0, -8, -4, -6);
        hair.cubicTo(-8, -5, -r + 3, -5, -r + 2, -1);
        hair.closeSubpath();
        Shape(painter, hair, look.hair);
        painter.setPen(QPen(look.skinShade, 1.0));
        painter.drawLine(QPointF(-2.5, 2.5), QPointF(-1.5, 4.0));
    }
    painter.restore();
}

void DrawLeg(QPainter& painter, QPointF hip, QPointF knee, QPointF foot, const CLook& look,
             bool bMale, bool bFacingRight)
{
    // Mirrors the sideways offsets of the shoe so that the toes point outwards on both feet.
    const double side = bFacingRight ? 1.0 : -1.0;
    if (bMale) {
        // Trousers flare towards the shoe.
        QPainterPath leg = Polyline({hip, knee, foot});
        Stroke(painter, leg, look.bottom, 13);
        QPainterPath flare;
        // A unit vector along the shin. Knee and foot must not coincide, or this divides by zero;
        // Solve keeps them 52 apart.
        const QPointF dir = (foot - knee) / std::hypot(foot.x() - knee.x(), foot.y() - knee.y());
        const QPointF normal(-dir.y(), dir.x());
        const QPointF mid = knee + (foot - knee) * 0.55;
        // The flare begins 55 percent of the way down the shin at 6.5 to each side, exactly half
        // the 13-wide leg, so it starts without a step. It widens to 9.5 a side and runs 2 past
        // the ankle, where the shoe then covers part of the hem.
        flare.moveTo(mid + normal * 6.5);
        flare.lineTo(foot + normal * 9.5 + dir * 2);
        flare.lineTo(foot - normal * 9.5 + dir * 2);
        flare.lineTo(mid - normal * 6.5);
        flare.closeSubpath();
        Shape(painter, flare, look.bottom);
        QPainterPath shoe;
        shoe.addRoundedRect(QRectF(foot.x() - 7 + side * 3, foot.y() + 1, 15, 6), 3, 3);
        Shape(painter, shoe, look.shoes);
    } else {
        Stroke(painter, Polyline({hip, knee, foot}), look.skin, 9);
        // A heeled shoe.
        QPainterPath shoe;
        // The sole lies 5 below the ankle point and the heel reaches 8, on the side away from the
        // toe. The shoe stays level whatever the angle of the shin.
        shoe.moveTo(foot + QPointF(-5 * side, -2));
        shoe.lineTo(foot + QPointF(7 * side, 3));
        shoe.lineTo(foot + QPointF(7 * side, 5));
        shoe.lineTo(foot + QPointF(-3 * side, 5));
        shoe.lineTo(foot + QPointF(-4 * side, 8));
        shoe.lineTo(foot + QPointF(-6 * side, 8));
        shoe.closeSubpath();
        Shape(painter, shoe, look.shoes);
    }
}

void DrawArm(QPainter& painter, QPointF shoulder, QPointF elbow, QPointF hand, const CLook& look,
             bool bMale)
{
    if (bMale) {
        const QPointF dir = (hand - elbow) / std::hypot(hand.x() - elbow.x(), hand.y() - elbow.y());
        // The sleeve stops 6 short of the hand and a narrower skin-coloured stroke bridges the
        // rest, so the wrist shows.
        const QPointF cuff = hand - dir * 6;
        Stroke(painter, Polyline({shoulder, elbow, cuff}), look.top, 11);
        Stroke(painter, Polyline({cuff, hand}), look.skin, 7);
    } else {
        Stroke(painter, Polyline({shoulder, elbow, hand}), look.skin, 7.5);
        // Bangles.
        const QPointF dir = (hand - elbow) / std::hypot(hand.x() - elbow.x(), hand.y() - elbow.y());
        const QPointF wrist = hand - dir * 5;
        painter.setPen(QPen(QColor(255, 214, 64), 2.2, Qt::SolidLine, Qt::RoundCap));
        const QPointF normal(-dir.y(), dir.x());
        painter.drawLine(wrist + normal * 4, wrist - normal * 4);
    }
    // The hand comes last and hides the round end of the arm's stroke, for both dancers.
    painter.setPen(QPen(kOutline, 1.2));
    painter.setBrush(look.skin);
    painter.drawEllipse(hand, 4.2, 4.2);
}

void DrawBody(QPainter& painter, const CJoints& j, const CPose& pose, const CLook& look, bool bMale)
{
    // Hair behind everything, then the legs, the torso over them, the arms over the torso, the
    // head last.
    if (!bMale)
        DrawBackHair(painter, j, look, pose.fHeadTilt, pose.fHairSwing);
    DrawLeg(painter, j.hipL, j.kneeL, j.footL, look, bMale, false);
    DrawLeg(painter, j.hipR, j.kneeR, j.footR, look, bMale, true);

    // Three tenths of the way from hip to neck along the torso, so it follows the lean. Upright,
    // that is 18.6 above the hip.
    const QPointF waist = j.hip + (j.neck - j.hip) * 0.3;
    if (bMale) {
        // Belt line and a wide-collared disco shirt.
        QPainterPath shirt;
        shirt.moveTo(j.shoulderL + QPointF(-3, -2));
        shirt.lineTo(j.shoulderR + QPointF(3, -2));
        shirt.lineTo(j.hipR + QPointF(3, 2));
        shirt.lineTo(j.hipL + QPointF(-3, 2));
        shirt.closeSubpath();
        QLinearGradient cloth(j.shoulderL, j.shoulderR);
        cloth.setColorAt(0, look.top.lighter(115));
        cloth.setColorAt(1, look.top.darker(120));
        Shape(painter, shirt, cloth);
        // Painted after the shirt and the legs, so it covers the shirt's lower edge and the tops
        // of both thighs.
        QPainterPath pants;
        pants.moveTo(j.hipL + QPointF(-4, -4));
        pants.lineTo(j.hipR + QPointF(4, -4));
        pants.lineTo(j.hipR + QPointF(5, 6));
        pants.lineTo(j.hipL + QPointF(-5, 6));
        pants.closeSubpath();
        Shape(painter, pants, look.bottom);
        painter.setPen(QPen(QColor(60, 40, 30), 2.5));
        painter.drawLine(j.hipL + QPointF(-4, -4), j.hipR + QPointF(4, -4));
        painter.setBrush(QColor(250, 210, 60));
        painter.setPen(QPen(kOutline, 0.8));
        painter.drawRect(QRectF(j.hip.x() - 2.5, j.hip.y() - 6.5, 5, 5));
        // Open collar: a skin-coloured V and two white wings.
        QPainterPath vee;
        vee.moveTo(j.neck + QPointF(-6, 1));
        vee.lineTo(j.neck + QPointF(6, 1));
        // The V ends 45 percent of the way from neck to waist, so its point leans with the torso.
        vee.lineTo(j.neck + (waist - j.neck) * 0.45);
        vee.closeSubpath();
        Shape(painter, vee, look.skin);
        painter.setBrush(QColor(250, 250, 250));
        QPainterPath wingL, wingR;
        wingL.moveTo(j.neck + QPointF(-6, 0));
        wingL.lineTo(j.neck + QPointF(-15, 9));
        wingL.lineTo(j.neck + QPointF(-4, 8));
        wingL.closeSubpath();
        wingR.moveTo(j.neck + QPointF(6, 0));
        wingR.lineTo(j.neck + QPointF(15, 9));
        wingR.lineTo(j.neck + QPointF(4, 8));
        wingR.closeSubpath();
        Shape(painter, wingL, QColor(250, 250, 250));
        Shape(painter, wingR, QColor(250, 250, 250));
    } else {
        // A fitted bodice and a skirt that swings with the hips and the raised knee.
        const double swing = pose.hipShift.x() * 1.6 + (j.kneeR.x() - j.kneeL.x() - 22) * 0.25;
        // The 22 taken off in the swing is the distance between the hip joints, so thighs hanging
        // straight down add nothing. In the woman's frame 1 the hips give 4 * 1.6 = 6.4 and the
        // raised knee about 6, so the skirt flies out by about 12.4.
        QPainterPath dress;
        dress.moveTo(j.shoulderL + QPointF(1, 0));
        dress.lineTo(j.shoulderR + QPointF(-1, 0));
        dress.cubicTo(j.shoulderR + QPointF(2, 14), waist + QPointF(9, -2), waist + QPointF(9, 0));
        dress.cubicTo(waist + QPointF(14, 14), j.hipR + QPointF(22 + swing, 34),
                      j.hipR + QPointF(26 + swing, 44));
        // Hem with a few waves.
        const QPointF hemR = j.hipR + QPointF(26 + swing, 44);
        const QPointF hemL = j.hipL + QPointF(-26 + swing, 44);
        // The hem runs from right to left in four arcs whose control points hang 6 below the line.
        // The last ends at hemL, where the left side has to start for the outline to close without
        // a gap.
        for (int k = 1; k <= 4; ++k) {
            const QPointF to = hemR + (hemL - hemR) * (k / 4.0);
            const QPointF ctl = hemR + (hemL - hemR) * ((k - 0.5) / 4.0) + QPointF(0, 6);
            dress.quadTo(ctl, to);
        }
        dress.cubicTo(j.hipL + QPointF(-22 + swing, 34), waist + QPointF(-14, 14),
                      waist + QPointF(-9, 0));
        dress.cubicTo(waist + QPointF(-9, -2), j.shoulderL + QPointF(-2, 14),
                      j.shoulderL + QPointF(1, 0));
        dress.closeSubpath();
        QLinearGradient cloth(j.hip + QPointF(-30, 0), j.hip + QPointF(30, 0));
        cloth.setColorAt(0, look.top.lighter(125));
        cloth.setColorAt(0.5, look.top);
        cloth.setColorAt(1, look.topShade);
        Shape(painter, dress, cloth);
        // Sequins catch the light.
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(255, 200, 230, 200));
        const QPointF sequins[] = {{-6, 8},  {4, 16},   {-12, 26}, {10, 30}, {-2, 36},
                                   {16, 40}, {-18, 40}, {6, 44},   {-8, 48}};
        // Each sequin moves by a share of the swing that grows with its distance below the waist,
        // so it stays with the cloth. At a swing of 12.4 one at y 8 moves about 2, one at y 48
        // about 11.9.
        for (const QPointF& s : sequins)
            painter.drawEllipse(waist + s + QPointF(swing * (s.y() / 50.0), 0), 1.1, 1.1);
        // A belt at the waist.
        painter.setPen(QPen(QColor(255, 214, 64), 2.4, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(waist + QPointF(-8.5, 0), waist + QPointF(8.5, 0));
    }

    DrawArm(painter, j.shoulderL, j.elbowL, j.handL, look, bMale);
    DrawArm(painter, j.shoulderR, j.elbowR, j.handR, look, bMale);
    // Coming after the arms, the head hides any part of a raised arm that passes across it.
    DrawHead(painter, j, look, bMale, pose.fHeadTilt);
}

} // namespace

// nFrame must be 0 to 4, because it indexes the five-row pose tables directly; 0 is the standing
// pose.
QImage DrawDancer(bool bMale, int nFrame, int nScale)
{
    QImage image = NewCanvas(kSize, Qt::black, nScale);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    DrawStage(painter, nFrame);

    const CPose& pose = bMale ? kMalePoses[nFrame] : kFemalePoses[nFrame];
    const CLook& look = bMale ? kMaleLook : kFemaleLook;
    const CJoints joints = Solve(pose, bMale);

    // A soft shadow on the floor under the feet.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 110));
    // The larger y is the lower foot, so the shadow lies under the one nearest the floor, midway
    // between the two sideways. The limit of 290 with a half-height of 6 ends it at 296, inside
    // the 299-high picture.
    const double floorY = std::max(joints.footL.y(), joints.footR.y()) + 7;
    painter.drawEllipse(QPointF((joints.footL.x() + joints.footR.x()) / 2, std::min(floorY, 290.0)),
                        34, 6);
    DrawBody(painter, joints, pose, look, bMale);
    painter.end();
    return image;
}
