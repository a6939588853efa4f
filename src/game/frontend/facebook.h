#pragma once
// A dialog's buttons for a page of ours on another application, and the
// query whether an application is installed (here: a desktop entry named
// after its package in the XDG applications folders).

#include "platform/engine/core/Component.h"

#include <string>

class facebook : public rm::Component {
public:
    void btnYes();
    void FacebookClick();
    void btnNo();
    bool checkPackageAppIsPresent(const std::string& package) const;
};
