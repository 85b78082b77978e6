// The fountain application.
#pragma once

#include "glint.h"

class testApp : public ofBaseApp {
public:
    void setup() override;
};
