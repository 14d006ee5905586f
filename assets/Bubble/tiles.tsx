<?xml version="1.0" encoding="UTF-8"?>
<tileset version="1.10" tiledversion="1.10.2" name="bubbles" tilewidth="47" tileheight="47" tilecount="40" columns="8">
 <image source="tiles.png" width="376" height="235"/>
</tileset>
