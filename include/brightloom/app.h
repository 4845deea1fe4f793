// The application object a program supplies: the entry point calls Begin once after the engine
// is initialised, Loop once per frame until it returns 1, and End at shutdown.
#pragma once

class App
{
public:
    static void Begin();
    static int Loop(); // 1 ends the program
    static void End();
};
