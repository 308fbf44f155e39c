#pragma once

#include <QMainWindow>

class MainObject;

// A reading window. Every window shares the one MainObject; the last shown window
// to be destroyed deletes it.
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit MainWindow(MainObject *mainObject);
    ~MainWindow() override;

    MainObject *mainObject = nullptr;
};
