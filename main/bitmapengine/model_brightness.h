// The model brightness factor: the scale of a drawn model's colours that game code sets around
// one draw (a glinting item does) and puts back to 1.0 afterwards.
#pragma once

extern float ModelBrightnessFactor;
