# placeholder: install rules and package config
