#pragma once

class QWidget;

// Makes the panel simulator shown behind a dashboard's simulator tab, one
// instance per monitor view, running by itself from then on.
QWidget *MakePanelSimulator(QWidget *parent);
