tell application "VantaTavlo"
	tell canvas of front window
		set fill color of selection to {65535, 0, 0}
	end tell
end tell
