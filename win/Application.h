// A dialog program's application object: InitInstance runs the program's
// dialogs; when it gives false the program ends without a message loop and
// ExitInstance gives the exit code.
#pragma once

class Application {
 public:
  virtual ~Application() = default;
  // Runs InitInstance, a message loop when it gives true, then ExitInstance.
  int Run();

 protected:
  virtual bool InitInstance() = 0;
  virtual int ExitInstance() { return 0; }
};
