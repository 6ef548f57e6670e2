// A library that loads but exports no render-device factory: the program must
// refuse it as it refuses a missing plug-in.
extern "C" __attribute__((visibility("default"))) int NoFactoryRenderPlugIn_Marker() { return 1; }
