#pragma once

#include <string>

// Orientation as head, pitch and bank in radians. Its rotation is Ry(-head) . Rx(pitch) .
// Rz(-bank) for column vectors: head 0 and pitch 0 look along -z with +y up, a positive head
// turns the view toward +x, a positive pitch raises it toward +y, and (at head and pitch 0)
// a positive bank tilts the up vector toward +x. zj_OrthoMatrix::setAngle builds it.
class zj_Angle {
public:
    double head, pitch, bank;

    zj_Angle(double head = 0, double pitch = 0, double bank = 0) : head(head), pitch(pitch), bank(bank) {}

    void set(double h, double p, double b) {
        head = h;
        pitch = p;
        bank = b;
    }

    // Unlike the vector and matrix dumps these are reports with a header: class "zj_Angle",
    // method "Print", code 1 with "Angle = (%g, %g, %g)".
    void Print() const;
    // Code 2 with "Angle(name) = (%f, %f, %f)\n".
    void Print(const std::string& name) const;
};

// a += b component by component; each sum below -pi gets 2 pi added and each sum above pi
// gets 2 pi subtracted (once, so the sums of two reduced angles land in [-pi, pi]).
// Returns a.
zj_Angle& zj_addAngle(zj_Angle& a, const zj_Angle& b);
