#pragma once

class QWidget;

// Makes the page shown behind a dashboard's simulator tab: one panel
// simulator per monitor view, made when the page is first shown and running
// by itself from then on.
QWidget *MakePanelSimulator(QWidget *parent);
