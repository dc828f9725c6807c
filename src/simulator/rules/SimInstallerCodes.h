#pragma once

// The simulated panel's own codes. They guard nothing real: the simulator
// only shows how the controller's installer lock and service menu behave,
// so the values live here, once, for every screen that stores or compares them.
namespace SimInstallerCodes {

// Stored by the wizard's password-off screen. Two digits, so no login of
// three digits 1 to 9 can ever equal it.
constexpr double NO_PASSWORD = 10;

// Stored by the wizard's password-on screen; each digit lies between 1 and 9
// so the login screens can dial it. The service code entry opens the reset-all
// confirmation with the same code.
constexpr double INSTALLER = 141;

// The service code that opens the dealer-message screens.
constexpr double DEALER = 252;

} // namespace SimInstallerCodes
