// Start-up and clean-up of the application.
#pragma once
