<?xml version="1.0" encoding="UTF-8"?>
<tileset version="1.10" name="bubbles" tilewidth="47" tileheight="47" spacing="1" margin="2" tilecount="40" columns="8">
 <image source="art/bubbles.png" width="400" height="250"/>
</tileset>
