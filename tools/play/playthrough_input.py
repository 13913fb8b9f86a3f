#!/usr/bin/env python3
"""Writes scripted input (kelvora --input) that plays a new player's first session:
home, play, pause and continue, restart, skip the tutorial, then the five levels of group 0 by
their hints' launches, with a crash into the lava of the fourth level on the way.

    python3 tools/play/playthrough_input.py > run.input   # prints the frames needed
    build/debug/kelvora --headless --frames 2590 --input run.input --data-dir D
    build/debug/kelvora-cli save show --data-dir D          # five levels, 150 coins
"""
import json
import os
import sys

ev=[]
def tap(f,x,y):
    ev.append({"frame":f,"kind":"press","x":x,"y":y}); ev.append({"frame":f+2,"kind":"release","x":x,"y":y})
FULL_PULL=160.0; K=2.125; LIMIT=500.0
def pull_for(drag):
    # The finger pull that gives a drag (the game's AimPull): the drag grows with how far
    # the finger moved on the screen, whatever the view's zoom.
    length=(drag[0]**2+drag[1]**2)**0.5
    u=min(length/LIMIT,1.0)
    t=(-1+(1+4*K*u*(1+K))**0.5)/(2*K)
    return drag[0]*t*FULL_PULL/length, drag[1]*t*FULL_PULL/length
def launch(f,start,drag):
    ev.append({"frame":f,"kind":"press","x":start[0],"y":start[1]})
    pull=pull_for(drag)
    x,y=start[0]+pull[0],start[1]+pull[1]
    for i in range(1,5):
        ev.append({"frame":f+i,"kind":"drag","x":start[0]+pull[0]*i/4,"y":start[1]+pull[1]*i/4})
    ev.append({"frame":f+20,"kind":"drag","x":x,"y":y})
    ev.append({"frame":f+50,"kind":"release","x":x,"y":y})
root=os.path.join(os.path.dirname(os.path.abspath(__file__)),'..','..')
hints=[json.load(open(os.path.join(root,'assets','levels','hints',f'0-{l}.json'))) for l in range(5)]
f=60; tap(f,360,845)            # home: play
f+=40; tap(f,68,68)             # pause
f+=40; tap(f,360,500)           # continue
f+=40; tap(f,652,68)            # restart
f+=40; tap(f,220,400)           # the first level's tutorial: skip (the player aims 0.2 s later)
f+=40
for l in range(5):
    h=hints[l]
    if l==3:
        launch(f,h['start'],[0,100])   # straight into the lava: a crash, replayed after 1 s
        f+=200
    launch(f,h['start'],h['drag'])
    f+=380; tap(f,515,965)      # win popup: next level
    f+=40
sys.stdout.write("\n".join(json.dumps(e) for e in ev)+"\n")
sys.stderr.write(f"{f + 30} frames\n")
